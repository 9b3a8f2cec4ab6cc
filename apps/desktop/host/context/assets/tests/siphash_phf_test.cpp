/*
 * Checks the look-up side against fixed numbers, without running the index builder. The PHF tests
 * feed a stored key and its pairs to phf_hash, phf_slot and phf_displace and compare the bucket,
 * the slot and the 32-bit wrap. The SipHash tests check the underlying hash with published
 * vectors, then check that a changed byte or a changed length alters the result. A change to the
 * hash or to the displacement formula makes stored indexes unusable, and these constants would
 * show it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "context/assets/phf.h"
#include "context/assets/siphash13.h"

namespace talvane {
namespace {

// The application's own index over its real files.
constexpr std::uint64_t kAppKey = 0xe207de9eb6020399ULL;
// The pair count follows from the entry count at five keys a pair: (91 + 4) / 5 = 19. Key, pairs
// and entry count belong together, and changing one alone moves paths to other slots.
constexpr std::array<PhfPair, 19> kAppPairs{{{34, 70},
                                             {0, 3},
                                             {3, 47},
                                             {0, 3},
                                             {1, 75},
                                             {0, 16},
                                             {19, 73},
                                             {0, 13},
                                             {1, 0},
                                             {0, 7},
                                             {1, 4},
                                             {0, 8},
                                             {0, 23},
                                             {14, 37},
                                             {5, 36},
                                             {6, 20},
                                             {0, 33},
                                             {1, 8},
                                             {51, 37}}};
constexpr std::size_t kAppEntries = 91;

// pair_index is the expected remainder of g by the number of pairs, and slot is the final position
// among the 91 entries.
struct AppVector {
  const char* path;
  std::uint32_t pair_index;
  std::size_t slot;
};

TEST(PhfLookup, AppIndexPlacesKnownPaths) {
  for (const AppVector& v : {AppVector{"/index.html", 8, 45}, AppVector{"/favicon.svg", 3, 21}}) {
    SCOPED_TRACE(v.path);
    // The pair is checked before the slot, so a failure shows whether hashing or displacement went
    // wrong.
    EXPECT_EQ(phf_hash(v.path, kAppKey).g % kAppPairs.size(), v.pair_index);
    EXPECT_EQ(phf_slot(v.path, kAppKey, kAppPairs, kAppEntries), v.slot);
  }
}

// With zero pairs and zero entries there is nothing to divide by, so the look-up has to report no
// slot.
TEST(PhfLookup, EmptyMapHasNoSlot) { EXPECT_EQ(phf_slot("/index.html", kAppKey, {}, 0), std::nullopt); }

TEST(PhfLookup, DisplaceWrapsIn32Bits) {
  EXPECT_EQ(phf_displace(0xffffffffu, 2, 2, 1), 1u);  // 1 + 2*(2^32-1) + 2 wraps to 1
}

// The reference SipHash-2-4 128-bit vectors (key 00..0f, message 00..len-1)
// check the shared core: word loading, the length byte, the two output words.
TEST(SipHash, ReferenceVectorsOf24Variant) {
  struct Vector {
    std::size_t length;
    std::array<std::uint8_t, 16> tag;
  };
  // The lengths sit around the 8-byte word: nothing but the length byte, one byte, a tail filled
  // up to the length byte, and one full word followed by an empty tail.
  const Vector vectors[] = {
      {0, {0xa3, 0x81, 0x7f, 0x04, 0xba, 0x25, 0xa8, 0xe6, 0x6d, 0xf6, 0x72, 0x14, 0xc7, 0x55, 0x02, 0x93}},
      {1, {0xda, 0x87, 0xc1, 0xd8, 0x6b, 0x99, 0xaf, 0x44, 0x34, 0x76, 0x59, 0x11, 0x9b, 0x22, 0xfc, 0x45}},
      {7, {0xa1, 0xf1, 0xeb, 0xbe, 0xd8, 0xdb, 0xc1, 0x53, 0xc0, 0xb8, 0x4a, 0xa6, 0x1f, 0xf0, 0x82, 0x39}},
      {8, {0x3b, 0x62, 0xa9, 0xba, 0x62, 0x58, 0xf5, 0x61, 0x0f, 0x83, 0xe2, 0x64, 0xf3, 0x14, 0x97, 0xb4}},
  };
  // Key bytes 00..07 read as a little-endian word, with 08..0f in k1 below.
  const std::uint64_t k0 = 0x0706050403020100ULL;
  const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.length);
    std::string message;
    for (std::size_t i = 0; i < v.length; ++i) message.push_back(static_cast<char>(i));
    const SipHash128 h = siphash_128<2, 4>(k0, k1, message);
    std::uint64_t want1 = 0, want2 = 0;
    for (int i = 0; i < 8; ++i) {
      // Byte 0 of the tag is the lowest byte of the word, so the empty message's tag starts a3 81
      // 7f 04 and gives a want1 that ends in 047f81a3.
      want1 |= std::uint64_t{v.tag[i]} << (8 * i);
      want2 |= std::uint64_t{v.tag[8 + i]} << (8 * i);
    }
    EXPECT_EQ(h.h1, want1);
    EXPECT_EQ(h.h2, want2);
  }
}

TEST(SipHash, EveryByteCounts) {
  const SipHash128 a = siphash13_128(0, kAppKey, "/assets/a.js");
  const SipHash128 b = siphash13_128(0, kAppKey, "/assets/b.js");
  // The explicit 13 keeps the trailing zero byte. SipHash pads the last word with zeros, so this
  // message differs from the 12-byte one in its length byte alone.
  const SipHash128 c = siphash13_128(0, kAppKey, std::string("/assets/a.js\0", 13));
  EXPECT_NE(a.h1, b.h1);
  EXPECT_NE(a.h1, c.h1);  // the length is hashed too
}

}  // namespace
}  // namespace talvane
