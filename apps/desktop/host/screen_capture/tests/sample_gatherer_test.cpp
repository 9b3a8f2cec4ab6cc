/*
 * Checks how a byte stream cut at arbitrary places is regrouped into runs of float samples. The
 * table-driven test feeds a numbered stream in fragments, then compares the size of each run and
 * the order of the samples with what went in. A separate test covers flush, which sends whole
 * frames even when they are too few for a normal run.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "screen_capture/system_audio/sample_gatherer.h"

namespace talvane::screen_capture {
namespace {

struct GatherCase {
  const char* name;
  unsigned channels;
  std::vector<size_t> fragment_bytes;  // how the server cuts the stream
  std::vector<size_t> run_samples;     // what the pages receive
};

class Gathering : public ::testing::TestWithParam<GatherCase> {};

TEST_P(Gathering, SendsRunsOfWholeFramesWithoutLosingASample) {
  const GatherCase& c = GetParam();
  // The byte lengths are added up before dividing, so cuts inside a sample still add up: 1023 + 1
  // bytes are 256 samples.
  std::vector<float> stream(std::accumulate(c.fragment_bytes.begin(), c.fragment_bytes.end(), size_t{0}) /
                            sizeof(float));
  // Each sample's value is its own index, so a lost, repeated or swapped one shows up in the
  // comparison.
  std::iota(stream.begin(), stream.end(), 0.0f);

  // Declared before the gatherer because its callback refers to both, and they must outlive it.
  std::vector<size_t> runs;
  std::vector<float> received;
  SampleGatherer gatherer(c.channels, [&](std::span<const float> samples) {
    runs.push_back(samples.size());
    received.insert(received.end(), samples.begin(), samples.end());
  });
  const auto* bytes = reinterpret_cast<const std::byte*>(stream.data());
  for (size_t length : c.fragment_bytes) {
    // After a cut inside a sample this pointer is no longer aligned for a float, which is why the
    // stream is handed over as bytes.
    gatherer.append({bytes, length});
    bytes += length;
  }

  EXPECT_EQ(runs, c.run_samples);
  for (size_t run : runs) {
    EXPECT_GE(run, SampleGatherer::minimum_samples);
    EXPECT_EQ(run % c.channels, 0u);
  }
  // What was sent is the start of the stream, in order; the rest waits.
  ASSERT_EQ(received.size() + gatherer.pending_samples(), stream.size());
  // The assertion above has shown that received is no longer than the stream, so this comparison
  // stays in range.
  EXPECT_TRUE(std::equal(received.begin(), received.end(), stream.begin()));
}

// Lets the table below give fragment sizes in samples.
constexpr size_t f = sizeof(float);

// A run needs at least 256 samples and a whole number of frames. With three channels, 256 samples
// are 85 frames and one sample over, so nothing goes out until two more make 258, or 86 frames.
// With eight channels, 256 go at once, 100 wait, and 156 more complete the second run.
INSTANTIATE_TEST_SUITE_P(
    Fragments, Gathering,
    ::testing::Values(GatherCase{"exactly256", 1, {256 * f}, {256}}, GatherCase{"oneShort", 1, {255 * f}, {}},
                      GatherCase{"shortOnesJoin", 1, {80 * f, 80 * f, 80 * f, 80 * f}, {320}},
                      GatherCase{"stereo480Frames", 2, {960 * f}, {960}},
                      GatherCase{"stereo128FramesIsEnough", 2, {256 * f}, {256}},
                      GatherCase{"threeChannelsWaitForAWholeFrame", 3, {240 * f, 240 * f}, {480}},
                      GatherCase{"threeChannels256SamplesIsNotAFrameBoundary", 3, {256 * f, 2 * f}, {258}},
                      GatherCase{"cutInsideASample", 1, {1023, 1}, {256}},
                      GatherCase{"eightChannels32Frames", 8, {256 * f, 100 * f, 156 * f}, {256, 256}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleGatherer, FlushSendsTheWholeFramesHeldBackHoweverFewAndKeepsACutOne) {
  std::vector<float> received;
  // assign keeps only the latest run, which is enough because each flush here sends at most one.
  SampleGatherer gatherer(2, [&](std::span<const float> samples) { received.assign(samples.begin(), samples.end()); });
  // Flushing with nothing held must not call back with samples.
  gatherer.flush();
  EXPECT_TRUE(received.empty());
  const std::vector<float> stream = {1, 2, 3, 4, 5};
  // Two whole stereo frames and the first byte of a sixth sample.
  gatherer.append({reinterpret_cast<const std::byte*>(stream.data()), 5 * sizeof(float) + 1});
  EXPECT_TRUE(received.empty());
  gatherer.flush();
  // The fifth sample is only half a stereo frame, so flush holds it back as pending: sending it
  // would swap left and right for everything after it.
  EXPECT_EQ(received, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(gatherer.pending_samples(), 1u);
}

}  // namespace
}  // namespace talvane::screen_capture
