/*
 * Turns a path into a table slot by splitting its keyed hash into three 32-bit parts.
 */
#include "context/assets/phf.h"

#include "context/assets/siphash13.h"

namespace talvane {

PhfHashes phf_hash(std::string_view key, std::uint64_t hash_key) {
  const SipHash128 h = siphash13_128(0, hash_key, key);
  return {static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1), static_cast<std::uint32_t>(h.h2)};
}

std::optional<std::size_t> phf_slot(std::string_view key, std::uint64_t hash_key, std::span<const PhfPair> pairs,
                                    std::size_t entries) {
  // Either size being zero would make a remainder below divide by zero.
  if (pairs.empty() || entries == 0) return std::nullopt;
  const PhfHashes h = phf_hash(key, hash_key);
  // With one pair and one entry both remainders are 0, so every path gets slot 0.
  const PhfPair pair = pairs[h.g % static_cast<std::uint32_t>(pairs.size())];
  return phf_displace(h.f1, h.f2, pair.d1, pair.d2) % static_cast<std::uint32_t>(entries);
}

}  // namespace talvane
