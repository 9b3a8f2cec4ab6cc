#pragma once
// Finds a hash key and displacement pairs that give each key its own slot
// (hash, displace and compress), for the look-up in phf.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "context/assets/phf.h"

namespace talvane::embed {

struct PhfIndex {
  std::uint64_t key = 0;
  std::vector<PhfPair> pairs;
  std::vector<std::size_t> slots;  // slots[i] = the input key that lives in slot i
};

// Deterministic: the same keys always give the same index. Throws
// std::invalid_argument on duplicate keys, std::runtime_error if no key works.
PhfIndex build_phf(const std::vector<std::string>& keys);

}  // namespace talvane::embed
