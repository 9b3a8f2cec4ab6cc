/*
 * Checks the packetizer from two sides: how many packets a given number of samples makes, and
 * whether those packets still hold the sound. Both tests push a sine through append, finish and
 * take in that order. The second also hands the header and packets to decode_opus and compares the
 * result with the input, sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "screen_capture/microphone/opus_packetizer.h"
#include "screen_capture/tests/opus_decoding.h"

namespace talvane::screen_capture {
namespace {

// The phase starts at zero with sample 0, so a decoded sample can be compared with the input
// sample of the same index.
std::vector<float> sine(size_t count, double frequency) {
  std::vector<float> samples(count);
  for (size_t n = 0; n < count; ++n)
    samples[n] = float(0.5 * std::sin(2 * std::numbers::pi * frequency * double(n) / OpusPacketizer::sample_rate));
  return samples;
}

TEST(OpusPacketizer, MakesOnePacketPerWholeFrameWhateverTheCutsAndPadsThePartFrameAtTheEnd) {
  constexpr size_t frame = OpusPacketizer::frame_samples;
  struct Case {
    size_t samples;
    std::vector<size_t> cuts;  // sizes of the pieces handed in turn, repeated to the end
    uint64_t before_finish;
  };
  // The last case overruns a frame by one sample with its first piece, then goes on in fives:
  // three frames fill up before finish and one sample is left to pad.
  for (const auto& c : {Case{frame * 10, {frame * 10}, 10}, Case{frame * 10, {1}, 10}, Case{frame * 10 + 7, {333}, 10},
                        Case{frame - 1, {frame - 1}, 0}, Case{frame * 3 + 1, {frame + 1, 5}, 3}}) {
    auto packetizer = OpusPacketizer::create(64000);
    ASSERT_TRUE(packetizer) << packetizer.error();
    const auto input = sine(c.samples, 440);
    size_t offset = 0;
    for (size_t piece = 0; offset < input.size(); ++piece) {
      // The last piece is shortened to what is left, so the view handed over never runs past the
      // input.
      const size_t size = std::min(c.cuts[piece % c.cuts.size()], input.size() - offset);
      ASSERT_TRUE(packetizer->append({input.data() + offset, size}));
      offset += size;
    }
    EXPECT_EQ(packetizer->packets_made(), c.before_finish) << c.samples;
    ASSERT_TRUE(packetizer->finish());
    // Rounds up: frame * 10 + 7 samples need 11 packets, while frame * 10 stay at 10, so finish
    // must not add an empty packet after a whole frame.
    const uint64_t whole = (c.samples + frame - 1) / frame;
    EXPECT_EQ(packetizer->packets_made(), whole) << c.samples;
    EXPECT_EQ(packetizer->take().size(), whole);
    // Taking hands the packets over once; a second take must not repeat them.
    EXPECT_TRUE(packetizer->take().empty());
  }
}

TEST(OpusPacketizer, ItsPacketsAndHeaderDecodeBackToTheSine) {
  auto packetizer = OpusPacketizer::create(64000);
  ASSERT_TRUE(packetizer);
  const auto input = sine(OpusPacketizer::sample_rate, 440);
  ASSERT_TRUE(packetizer->append(input));
  ASSERT_TRUE(packetizer->finish());
  const std::string header = packetizer->header();
  ASSERT_EQ(header.size(), 19u);
  EXPECT_EQ(header.substr(0, 8), "OpusHead");
  EXPECT_EQ(header[9], 1);  // mono
  std::string failure;
  const auto decoded = testing::decode_opus(header, packetizer->take(), failure);
  ASSERT_EQ(failure, "");
  // All but the encoder's look-ahead, which the pre-skip takes off the front.
  ASSERT_EQ(decoded.size(), input.size() - (uint8_t(header[10]) | uint8_t(header[11]) << 8));
  // Past the encoder's settling, the sound is the sine, in time with it.
  double error = 0, energy = 0;
  // Skips the first 4800 samples, 0.1 s at 48 kHz.
  for (size_t n = 4800; n < decoded.size(); ++n) {
    error += std::pow(double(decoded[n]) - input[n], 2);
    energy += std::pow(double(input[n]), 2);
  }
  // The ratio does not depend on length or loudness. It also catches a wrong pre-skip: two samples
  // of shift at 440 Hz are 0.115 radians, which alone gives an error of about 0.013.
  EXPECT_LT(error / energy, 0.01);
}

}  // namespace
}  // namespace talvane::screen_capture
