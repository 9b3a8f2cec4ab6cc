#pragma once
#include <mutex>
#include <optional>
#include <string>

namespace talvane::auth {

// Argon2id through libsodium's crypto_pwhash_str. Safe to call from worker
// threads.
class PasswordHasher {
 public:
  // fast: the interactive limits (for tests); otherwise the moderate ones.
  explicit PasswordHasher(bool fast);

  std::string hash(const std::string& password);
  // A missing hash (an account without a password) still costs one check,
  // so an answer's timing does not tell which accounts exist.
  bool verify(const std::optional<std::string>& stored, const std::string& password);

 private:
  unsigned long long opslimit_;
  size_t memlimit_;
  std::once_flag decoy_once_;
  std::string decoy_;
};

// The sign-up form's rules: 8 or more characters with an upper-case letter,
// a lower-case letter, a digit and one other character.
bool meets_password_rules(const std::string& password);

}  // namespace talvane::auth
