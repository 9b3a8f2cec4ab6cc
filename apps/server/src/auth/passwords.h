#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "config/options.h"

namespace talvane::auth {

// What one Argon2id hash costs: passes over its memory, and the memory.
// libsodium's Argon2id always runs one lane.
struct HashCost {
  unsigned long long iterations = 2;
  size_t memory_bytes = size_t{19456} * 1024;
};

// The cost the options ask for: the Argon2id parameters, or the least
// libsodium allows with --fast-hashing (for tests).
HashCost hash_cost(const Options& options);

// As many hashing threads as the hashing memory budget holds hashes at once,
// at least one and at most one per core.
size_t hashing_threads(const Options& options);

// How long hashes at `cost` take on this machine now when `at_once` of them
// run side by side, as a busy hashing lane runs them.
std::chrono::microseconds time_hashes(HashCost cost, size_t at_once);

// Argon2id through libsodium's crypto_pwhash_str. Safe to call from worker
// threads.
class PasswordHasher {
 public:
  explicit PasswordHasher(HashCost cost);

  std::string hash(const std::string& password);
  // A missing hash (an account without a password) still costs one check,
  // so an answer's timing does not tell which accounts exist.
  bool verify(const std::optional<std::string>& stored, const std::string& password);
  // Whether a stored hash was made at another cost than the current one
  // (older parameters): it is made again at the next sign-in.
  bool needs_rehash(const std::string& stored) const;

 private:
  HashCost cost_;
  std::once_flag decoy_once_;
  std::string decoy_;
};

// The sign-up form's rules: 8 or more characters with an upper-case letter,
// a lower-case letter, a digit and one other character.
bool meets_password_rules(const std::string& password);

}  // namespace talvane::auth
