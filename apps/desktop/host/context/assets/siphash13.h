#pragma once
// SipHash-1-3 with its 128-bit output: the hash of the asset table's index.
#include <cstdint>
#include <string_view>

namespace talvane {

struct SipHash128 {
  std::uint64_t h1;  // first output word
  std::uint64_t h2;  // second output word
};

// SipHash with C compression and D finalisation rounds, 128-bit output.
template <int C, int D>
SipHash128 siphash_128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes);

inline SipHash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) {
  return siphash_128<1, 3>(k0, k1, bytes);
}

extern template SipHash128 siphash_128<1, 3>(std::uint64_t, std::uint64_t, std::string_view);
extern template SipHash128 siphash_128<2, 4>(std::uint64_t, std::uint64_t, std::string_view);

}  // namespace talvane
