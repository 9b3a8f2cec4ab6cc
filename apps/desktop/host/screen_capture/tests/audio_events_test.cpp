/*
 * Holds the JSON that carries audio to the pages to its exact text: the format as an object, the
 * samples as an array of the shortest numbers that still read back as the same floats.
 */
#include <gtest/gtest.h>

#include <limits>

#include "screen_capture/system_audio/audio_events.h"

namespace talvane::screen_capture {
namespace {

TEST(ConfigPayload, HoldsExactlyTheRateAndChannels) {
  EXPECT_EQ(config_payload({48000, 2}).dump(), R"({"channels":2,"sampleRate":48000})");
}

struct SampleCase {
  float sample;
  std::string text;
};

class ChunkPayload : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ChunkPayload, WritesEachSampleAsItsShortestFloatText) {
  const float samples[] = {GetParam().sample};
  EXPECT_EQ(chunk_payload(samples).dump(), "[" + GetParam().text + "]");
}

// A third comes out as 0.33333334 because it is written as a float; widened to a double first, it
// would be 0.3333333432674408. JSON has no NaN or infinity, so those must come out as null.
INSTANTIATE_TEST_SUITE_P(Samples, ChunkPayload,
                         ::testing::Values(SampleCase{0.0f, "0.0"}, SampleCase{-0.5f, "-0.5"},
                                           SampleCase{0.25f, "0.25"}, SampleCase{0.1f, "0.1"},
                                           SampleCase{-0.3f, "-0.3"}, SampleCase{1.0f / 3.0f, "0.33333334"},
                                           SampleCase{std::numeric_limits<float>::denorm_min(), "1e-45"},
                                           SampleCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                                           SampleCase{std::numeric_limits<float>::infinity(), "null"},
                                           SampleCase{-std::numeric_limits<float>::infinity(), "null"}));

TEST(ChunkPayload, ReadsBackAsTheSameFloats) {
  std::vector<float> samples;
  for (int i = 0; i < 1000; ++i) samples.push_back(float(i) * 0.000731f - 0.37f);
  // The parser yields doubles, and narrowing them must give back the very same float, so the
  // comparison is exact. The samples run from -0.37 to about 0.36.
  const auto parsed = nlohmann::json::parse(chunk_payload(samples).dump());
  ASSERT_EQ(parsed.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(parsed[i].get<float>(), samples[i]) << i;
}

}  // namespace
}  // namespace talvane::screen_capture
