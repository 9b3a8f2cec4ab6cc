#pragma once
// Perfect-hash look-up over a fixed set of paths: one hash, one table read,
// one comparison. The generator's search makes the key and the pairs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace talvane {

struct PhfPair {
  std::uint32_t d1;
  std::uint32_t d2;
};

struct PhfHashes {
  std::uint32_t g;   // picks the displacement pair
  std::uint32_t f1;  // scaled by d1
  std::uint32_t f2;  // added as is
};

PhfHashes phf_hash(std::string_view key, std::uint64_t hash_key);

// Wraps in 32 bits, as the index was built.
constexpr std::uint32_t phf_displace(std::uint32_t f1, std::uint32_t f2, std::uint32_t d1, std::uint32_t d2) {
  return d2 + f1 * d1 + f2;
}

// The only entry that may hold `key`; nothing when the map is empty.
// The caller still compares the entry's key.
std::optional<std::size_t> phf_slot(std::string_view key, std::uint64_t hash_key, std::span<const PhfPair> pairs,
                                    std::size_t entries);

}  // namespace talvane
