#include "auth/passwords.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

namespace talvane::auth {

HashCost hash_cost(const Options& options) {
  if (options.fast_hashing) return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
  return {static_cast<unsigned long long>(options.argon2_iterations),
          static_cast<size_t>(options.argon2_memory_kib) * 1024};
}

size_t hashing_threads(const Options& options) {
  const auto budget = static_cast<size_t>(options.hashing_memory_mib) * 1024 * 1024;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<size_t>(budget / hash_cost(options).memory_bytes, 1, cores);
}

std::chrono::microseconds time_hashes(HashCost cost, size_t at_once) {
  const auto begun = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> hashing;
    for (size_t i = 0; i < at_once; ++i)
      hashing.emplace_back([cost] { PasswordHasher(cost).hash("a password to time hashes by"); });
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
}

PasswordHasher::PasswordHasher(HashCost cost) : cost_(cost) {}

std::string PasswordHasher::hash(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.iterations, cost_.memory_bytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool PasswordHasher::needs_rehash(const std::string& stored) const {
  return crypto_pwhash_str_needs_rehash(stored.c_str(), cost_.iterations, cost_.memory_bytes) != 0;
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
