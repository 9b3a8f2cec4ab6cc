/*
 * Sends generated data through the embedding tool's encoder and back through brotli_decompress,
 * then feeds the decoder streams that are not exactly one whole stream. The inputs follow fixed
 * rules, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "context/assets/brotli_decode.h"
#include "context/assets/tools/brotli_encode.h"

namespace talvane {
namespace {

// The fixed seed gives the same bytes on every run. Such bytes hardly compress, which keeps the
// stored form of 300,000 of them far above one 4,096-byte piece.
std::vector<std::uint8_t> random_bytes(std::size_t n) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Repeats a 15-character text, so a small stored stream has to fill the output buffer many times
// over.
std::vector<std::uint8_t> repetitive_bytes(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>("export const x;"[i % 15]);
  return bytes;
}

TEST(BrotliDecode, RoundTripsAcrossBufferSizes) {
  // Around and well past the 4,096-byte buffers, on both sides of the decoder.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      random_bytes(1),
      random_bytes(4095),
      random_bytes(4096),
      random_bytes(4097),
      random_bytes(300'000),        // stored larger than one input buffer
      repetitive_bytes(2'000'000),  // output many times the stored size
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    const auto stored = embed::brotli_compress(input, 5);
    const auto decoded = brotli_decompress(stored);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, input);
  }
}

TEST(BrotliDecode, DamagedStreamsGiveNothing) {
  const auto stored = embed::brotli_compress(random_bytes(20'000), 5);

  std::vector<std::uint8_t> cut(stored.begin(), stored.begin() + stored.size() / 2);
  std::vector<std::uint8_t> trailing = stored;
  // The decoder itself reports success here with one byte left unread; only the comparison of
  // consumed bytes with the stored size rejects it.
  trailing.push_back(0);
  std::vector<std::uint8_t> noise = random_bytes(9000);

  for (const auto& bad : {cut, trailing, noise, std::vector<std::uint8_t>{}}) {
    SCOPED_TRACE(bad.size());
    EXPECT_EQ(brotli_decompress(bad), std::nullopt);
  }
}

}  // namespace
}  // namespace talvane
