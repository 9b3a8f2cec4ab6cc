// Loopback capture against a real PulseAudio daemon with a null sink as the
// default output, fed a known sine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <thread>

#include "framework/core/testing/fake_app.h"
#include "screen_capture/screen_capture.h"
#include "screen_capture/tests/pulse_server.h"
#include "screen_capture/tests/recording_sink.h"
#include "screen_capture/tests/sine_player.h"
#include "screen_capture/tests/source_filler.h"

namespace talvane::screen_capture {
namespace {

using testing::PulseServer;
using testing::RecordedEvent;
using testing::RecordingSink;
using testing::SinePlayer;

constexpr const char* config_event = "system-audio-config";
constexpr const char* data_event = "system-audio-data";

// The samples of every data event after the last config event, in order.
std::vector<float> samples_after_last_config(const std::vector<RecordedEvent>& events) {
  // A config event empties the list, so samples of an earlier stream drop out when a restart
  // announces a new one. A log with no data event gives an empty vector.
  std::vector<float> samples;
  for (const auto& event : events) {
    if (event.name == config_event) samples.clear();
    if (event.name != data_event) continue;
    for (const auto& value : event.payload) {
      // A payload entry that is not a number still takes its place as NaN. Dropping it would shift
      // the samples behind it by one and hand them to the wrong channel when the interleaved list
      // is split.
      samples.push_back(value.is_number() ? value.get<float>() : std::numeric_limits<float>::quiet_NaN());
    }
  }
  return samples;
}

// Interleaved frames hold one sample per channel in turn, so with 2 channels channel 1 is taken
// from indices 1, 3, 5 and so on. The step is the channel count, which must not be zero or the
// loop would not advance.
std::vector<float> channel_of(const std::vector<float>& interleaved, unsigned channels, unsigned channel) {
  std::vector<float> samples;
  for (size_t i = channel; i < interleaved.size(); i += channels) samples.push_back(interleaved[i]);
  return samples;
}

// From the first to the last rising zero crossing, interpolated between samples.
double zero_crossing_frequency(const std::vector<float>& x, unsigned rate) {
  std::vector<double> crossings;
  for (size_t n = 1; n < x.size(); ++n) {
    // A straight line between the two samples gives the fraction of the step: from -0.1 to 0.3 it
    // is -0.1 / -0.4 = 0.25, so the crossing lies at n - 1 + 0.25. The divisor is below zero
    // whenever the condition holds, so it cannot be zero.
    if (x[n - 1] < 0 && x[n] >= 0) crossings.push_back(double(n - 1) + x[n - 1] / (x[n - 1] - x[n]));
  }
  // With one crossing the divisor below would be zero. Returning 0 makes the callers' comparison
  // with the expected frequency fail.
  if (crossings.size() < 3) return 0;
  // The crossings bound one period fewer than their number: 441 of them spread over 48000 samples
  // at 48000 Hz are 440 periods in one second, so 440 Hz.
  return double(crossings.size() - 1) / (crossings.back() - crossings.front()) * rate;
}

// A pure sine satisfies x[n+1] + x[n-1] = 2 cos(w) x[n]; a lost, doubled or
// reordered run of samples breaks that at its seam.
double largest_seam(const std::vector<float>& x, double frequency, unsigned rate) {
  // The recurrence holds for any phase and amplitude, so the check need not know where in the sine
  // the capture began. For 440 Hz at 48000 Hz the factor is about 1.99668.
  const double twice_cos = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
  double largest = 0;
  // The first and last samples lack a neighbour and are left out. Writing the bound as n + 1 <
  // size keeps the unsigned arithmetic from wrapping on an empty vector.
  for (size_t n = 1; n + 1 < x.size(); ++n) {
    largest = std::max(largest, std::abs(double(x[n + 1]) + x[n - 1] - twice_cos * x[n]));
  }
  return largest;
}

// Sends this process's standard error, where the log goes, to a file for a while.
class StderrCapture {
 public:
  StderrCapture() {
    // Text still buffered belongs to the old standard error and has to leave before the descriptor
    // changes.
    std::fflush(stderr);
    // The duplicate keeps the original standard error open while descriptor 2 points at the file,
    // so that the destructor can put it back.
    saved_ = ::dup(STDERR_FILENO);
    // mkstemp writes the unique name over the X characters in place, which is why path_ is a
    // writable array. Reading and unlinking later use the name it left there.
    const int file = ::mkstemp(path_);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~StderrCapture() {
    // Flushing before the descriptor is restored sends the last buffered text to the file instead
    // of the real standard error.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::unlink(path_);
  }
  // The file is opened and read from the start on each call, so a poll sees lines written since
  // the previous one.
  std::string text() const {
    std::ifstream in(path_);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // Bounded only so a missing line fails the test instead of hanging it.
  bool wait_for(const std::string& line) const {
    // 200 attempts with 50 ms pauses give the line about ten seconds to appear.
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (text().find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  char path_[40] = "/tmp/talvane-capture-log.XXXXXX";
  int saved_ = -1;
};

// One output format to capture. The length of frequencies also sets the channel count, so the two
// cannot disagree.
struct FormatCase {
  const char* name;
  unsigned rate;
  std::vector<double> frequencies;  // one per channel
};

class LoopbackFormats : public ::testing::TestWithParam<FormatCase> {};

// The order matters: the server must run before the player connects, and the player must be
// playing before the capture starts. Leading silence would otherwise show up as a seam where the
// tone sets in.
TEST_P(LoopbackFormats, CarriesTheSineAtTheAnnouncedRateAndChannels) {
  const FormatCase& c = GetParam();
  const auto channels = unsigned(c.frequencies.size());
  PulseServer server({true, c.rate, channels});
  ASSERT_EQ(server.failure(), "");
  SinePlayer player(c.rate, c.frequencies, 0.5f);
  ASSERT_TRUE(player.wait_until_playing()) << player.failure();

  RecordingSink sink;
  SystemAudioState state;
  const Status started = start_system_audio(sink, state);
  ASSERT_TRUE(started.ok()) << started.error();
  // One second of interleaved sound, which for 48000 Hz stereo is 96000 samples.
  ASSERT_TRUE(sink.wait_for_samples(size_t{c.rate} * channels));
  ASSERT_TRUE(stop_system_audio(state).ok());

  const auto events = sink.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, config_event);
  EXPECT_EQ(events.front().payload, (nlohmann::json{{"channels", channels}, {"sampleRate", c.rate}}));
  EXPECT_EQ(sink.count(config_event), 1u);
  // Everything after the first event has to be data, in whole frames of at least 256 samples. At 8
  // kHz mono a 10 ms fragment holds 80 samples, so three of them (240) are still too few for one
  // event.
  for (size_t i = 1; i < events.size(); ++i) {
    ASSERT_EQ(events[i].name, data_event);
    const auto& payload = events[i].payload;
    ASSERT_TRUE(payload.is_array());
    EXPECT_GE(payload.size(), 256u);
    EXPECT_EQ(payload.size() % channels, 0u);
  }

  const auto samples = samples_after_last_config(events);
  for (unsigned channel = 0; channel < channels; ++channel) {
    const auto x = channel_of(samples, channels, channel);
    // Each channel plays its own frequency, so swapped or mixed channels fail here. The tolerance
    // is one percent, 4.4 Hz for 440 Hz.
    EXPECT_NEAR(zero_crossing_frequency(x, c.rate), c.frequencies[channel], c.frequencies[channel] * 0.01)
        << "channel " << channel;
    EXPECT_LT(largest_seam(x, c.frequencies[channel], c.rate), 1e-3) << "channel " << channel;
  }
}

// 8 kHz fragments of 10 ms hold fewer than 256 samples, so they must be joined.
INSTANTIATE_TEST_SUITE_P(Outputs, LoopbackFormats,
                         ::testing::Values(FormatCase{"stereo48k", 48000, {440, 660}},
                                           FormatCase{"mono8k", 8000, {440}},
                                           FormatCase{"threeChannels8k", 8000, {300, 500, 700}},
                                           FormatCase{"stereo44k1", 44100, {1000, 250}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Members are built in the order declared and destroyed in reverse, so the server is up before the
// player connects. When a failed assertion leaves a test early, state and the stream it owns go
// first, while the sink, the player and the server still exist.
class LoopbackLifecycle : public ::testing::Test {
 protected:
  // A constructor cannot use the fatal assertions, so the members record their failure and it is
  // checked here. A fatal failure in SetUp keeps the test body from running.
  void SetUp() override {
    ASSERT_EQ(server.failure(), "");
    ASSERT_TRUE(player.wait_until_playing()) << player.failure();
  }

  PulseServer server{{true, 48000, 2}};
  SinePlayer player{48000, {440, 660}, 0.5f};
  RecordingSink sink;
  SystemAudioState state;
};

TEST_F(LoopbackLifecycle, StopEndsTheEventsAndTheStream) {
  ASSERT_TRUE(start_system_audio(sink, state).ok());
  ASSERT_TRUE(sink.wait_for_samples(4096));
  EXPECT_EQ(server.record_stream_count(), 1);

  ASSERT_TRUE(stop_system_audio(state).ok());
  // The count is taken after stop has returned, so an event delivered later would show up as a
  // difference in the comparison below.
  const size_t delivered = sink.count(data_event);
  EXPECT_EQ(server.record_stream_count(), 0);
  // The output plays on; a capture still running would have sent more meanwhile.
  ASSERT_TRUE(player.wait_for_more(0.3));
  EXPECT_EQ(sink.count(data_event), delivered);
  // Stopping again with nothing running is a success, not an error.
  EXPECT_TRUE(stop_system_audio(state).ok());
  EXPECT_FALSE(state.stream);
}

TEST_F(LoopbackLifecycle, StartingAgainAnnouncesTheNewStreamOnceItRunsThenEndsTheOldOne) {
  ASSERT_TRUE(start_system_audio(sink, state).ok());
  ASSERT_TRUE(sink.wait_for_samples(4096));

  std::vector<int> streams_when_announced;
  // The hook is set after the first start, so it sees just the restart's announcement. A list
  // holding the single value 2 proves both that there was one announcement and that old and new
  // streams existed together at that moment.
  sink.on_config = [&] { streams_when_announced.push_back(server.record_stream_count()); };
  const Status again = start_system_audio(sink, state);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(streams_when_announced, std::vector<int>{2}) << "the new stream runs, the old one not yet ended";
  EXPECT_EQ(server.record_stream_count(), 1);
  EXPECT_EQ(sink.count(config_event), 2u);

  // After the new announcement only the new stream delivers: the same unbroken sine, with no
  // run of the old stream's samples in between.
  ASSERT_TRUE(sink.wait_for_samples(48000 * 2));
  ASSERT_TRUE(stop_system_audio(state).ok());
  const auto left = channel_of(samples_after_last_config(sink.events()), 2, 0);
  EXPECT_NEAR(zero_crossing_frequency(left, 48000), 440, 4.4);
  EXPECT_LT(largest_seam(left, 440, 48000), 1e-3);
  EXPECT_EQ(server.record_stream_count(), 0);
}

TEST_F(LoopbackLifecycle, ARestartWhoseStreamCannotBeBuiltLeavesTheRunningOneDelivering) {
  ASSERT_TRUE(start_system_audio(sink, state).ok());
  ASSERT_TRUE(sink.wait_for_samples(4096));
  // The bare pointer serves to compare identity after the failed restart. The stream stays owned
  // by state.
  const LoopbackStream* running = state.stream.get();

  {
    // The output's monitor takes no further stream.
    testing::SourceFiller filler("test.monitor");
    // Both checks make sure that the monitor really is full. Otherwise the restart below could
    // succeed and the test would prove nothing.
    ASSERT_GT(filler.held(), 0u) << filler.refusal();
    ASSERT_NE(filler.refusal(), "");

    const Status again = start_system_audio(sink, state);
    ASSERT_FALSE(again.ok());
    EXPECT_TRUE(again.error().starts_with("Failed to build loopback stream: ")) << again.error();
    EXPECT_EQ(state.stream.get(), running);
    EXPECT_EQ(sink.count(config_event), 1u) << "no format announced for a stream that never ran";

    // The running stream goes on in the format first announced, unbroken.
    const size_t before = samples_after_last_config(sink.events()).size();
    // The target lies one second of stereo beyond what has already arrived, so samples delivered
    // before the failed restart cannot satisfy it.
    ASSERT_TRUE(sink.wait_for_samples(before + 48000 * 2));
  }
  ASSERT_TRUE(stop_system_audio(state).ok());
  EXPECT_EQ(sink.count(config_event), 1u);
  const auto left = channel_of(samples_after_last_config(sink.events()), 2, 0);
  EXPECT_NEAR(zero_crossing_frequency(left, 48000), 440, 4.4);
  EXPECT_LT(largest_seam(left, 440, 48000), 1e-3);
  EXPECT_EQ(server.record_stream_count(), 0);
}

TEST_F(LoopbackLifecycle, TheEventsGoToEveryWindow) {
  talvane::testing::FakeApp app;
  ASSERT_TRUE(start_system_audio(app, state).ok());
  // Each call fetches the app's events anew, so the polling loop sees those added since the last
  // look.
  auto has_data = [&] {
    for (const auto& event : app.events())
      if (event.event == data_event) return true;
    return false;
  };
  // Bounded only so a capture that never delivers fails instead of hanging.
  for (int attempt = 0; attempt < 600 && !has_data(); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(stop_system_audio(state).ok());
  const auto events = app.events();
  // This must hold before front() is used below, which needs a list that is not empty.
  ASSERT_TRUE(has_data());
  EXPECT_EQ(events.front().event, config_event);
  for (const auto& event : events) EXPECT_EQ(event.target, "*") << event.event;
}

TEST_F(LoopbackLifecycle, AnOutputThatGoesAwayIsLoggedAndStopStillWorks) {
  ASSERT_TRUE(start_system_audio(sink, state).ok());
  ASSERT_TRUE(sink.wait_for_samples(4096));

  {
    // The redirection starts before the output is removed, so the stream's error line lands in the
    // file however soon it is written.
    StderrCapture log;
    server.pactl("unload-module module-null-sink");
    // The stream fails rather than move to another source (a microphone).
    EXPECT_TRUE(log.wait_for("[SystemAudio] Stream error: ")) << log.text();
    // A failed stream stays in state until stop removes it, so stop still has something to end and
    // to log.
    EXPECT_TRUE(state.stream);
    EXPECT_TRUE(stop_system_audio(state).ok());
    EXPECT_FALSE(state.stream);
    EXPECT_NE(log.text().find("[SystemAudio] Loopback capture stopped"), std::string::npos);
  }

  // The next start looks for the default output afresh, and there is none.
  const size_t configs = sink.count(config_event);
  const Status again = start_system_audio(sink, state);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "No output device available for loopback");
  EXPECT_EQ(sink.count(config_event), configs);
}

TEST_F(LoopbackLifecycle, AFailureThatUnwindsLeavesTheLockBroken) {
  struct UnwindingSink : EventSink {
    // The thrown value is an int, which a handler for std::exception would not catch. It leaves
    // through start_system_audio while the announcement is being sent.
    void emit_all(const std::string&, nlohmann::json) override { throw 42; }
  } unwinding;
  EXPECT_THROW((void)start_system_audio(unwinding, state), int);
  EXPECT_TRUE(state.poisoned);
  EXPECT_FALSE(state.stream);
  EXPECT_EQ(server.record_stream_count(), 0);

  // The broken state outlasts the sink that caused it: a start with a working sink and a stop both
  // fail, and nothing is emitted.
  const Status started = start_system_audio(sink, state);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error(), "Lock failed");
  const Status stopped = stop_system_audio(state);
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error(), "Lock failed");
  EXPECT_TRUE(sink.events().empty());
}

// The lifecycle fixture cannot be used here, because its setup requires a player that is already
// playing.
TEST(LoopbackWithoutOutput, ReportsNoOutputDeviceAndSendsNothing) {
  PulseServer server({.with_output = false});
  ASSERT_EQ(server.failure(), "");
  RecordingSink sink;
  SystemAudioState state;
  const Status started = start_system_audio(sink, state);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error(), "No output device available for loopback");
  EXPECT_TRUE(sink.events().empty());
  EXPECT_FALSE(state.stream);
  EXPECT_EQ(server.record_stream_count(), 0);
}

}  // namespace
}  // namespace talvane::screen_capture
