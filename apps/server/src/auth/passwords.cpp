#include "auth/passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace talvane::auth {

PasswordHasher::PasswordHasher(bool fast)
    : opslimit_(fast ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MODERATE),
      memlimit_(fast ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MODERATE) {}

std::string PasswordHasher::hash(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), opslimit_, memlimit_) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool PasswordHasher::verify(const std::optional<std::string>& stored, const std::string& password) {
  if (!stored) {
    std::call_once(decoy_once_, [this] { decoy_ = hash("decoy password that matches nothing"); });
    const int spent = crypto_pwhash_str_verify(decoy_.c_str(), password.data(), password.size());
    (void)spent;
    return false;
  }
  return crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) == 0;
}

bool meets_password_rules(const std::string& password) {
  bool upper = false, lower = false, digit = false, other = false;
  size_t units = 0;
  for (size_t i = 0; i < password.size(); ++i) {
    const auto c = static_cast<unsigned char>(password[i]);
    if (c >= 'A' && c <= 'Z')
      upper = true;
    else if (c >= 'a' && c <= 'z')
      lower = true;
    else if (c >= '0' && c <= '9')
      digit = true;
    else
      other = true;
    // Count as the form does, in UTF-16 units: a 4-byte sequence is two.
    if ((c & 0xC0) != 0x80) units += (c >= 0xF0) ? 2 : 1;
  }
  return units >= 8 && upper && lower && digit && other;
}

}  // namespace talvane::auth
