/*
 * Computes the keyed SipHash with two 64-bit output words, absorbing the text in eight-byte words
 * and then one closing word. phf_hash derives table positions from the result, so any change to
 * the values breaks look-ups in tables already generated.
 */
#include "context/assets/siphash13.h"

#include <bit>
#include <cstddef>

namespace talvane {
namespace {

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  template <int N>
  void rounds() {
    for (int i = 0; i < N; ++i) round();
  }
};

// Message words are little-endian whatever the machine.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
  std::uint64_t word = 0;
  // Each byte is widened before shifting, as a shift in int could not reach the upper bytes. Bytes
  // 01 02 give 0x0201, and n = 0 gives 0.
  for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{p[i]} << (8 * i);
  return word;
}

}  // namespace

template <int C, int D>
SipHash128 siphash_128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) {
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  s.v1 ^= 0xee;  // the 128-bit variant

  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t len = bytes.size();
  const std::size_t whole = len - len % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    const std::uint64_t m = load_le(p + i, 8);
    s.v3 ^= m;
    s.rounds<C>();
    s.v0 ^= m;
  }
  // The tail has at most seven bytes, so it never touches the length in the top byte.
  // "/index.html" has 11: eight go through the loop, and this word holds 11 on top and "tml" at
  // the bottom.
  const std::uint64_t last = (std::uint64_t{len & 0xff} << 56) | load_le(p + whole, len - whole);
  s.v3 ^= last;
  s.rounds<C>();
  s.v0 ^= last;

  s.v2 ^= 0xee;
  s.rounds<D>();
  const std::uint64_t h1 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  // The second word continues from the same state, so it must come after the first has been read.
  s.v1 ^= 0xdd;
  s.rounds<D>();
  const std::uint64_t h2 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return {h1, h2};
}

// The template body is visible only here, so these are the forms other sources can link to.
template SipHash128 siphash_128<1, 3>(std::uint64_t, std::uint64_t, std::string_view);
template SipHash128 siphash_128<2, 4>(std::uint64_t, std::uint64_t, std::string_view);

}  // namespace talvane
