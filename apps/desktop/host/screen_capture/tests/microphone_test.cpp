// The host's microphone capture against a real PulseAudio daemon: a null sink playing a known
// sine, whose monitor is remapped as a named microphone, as the desktop journeys set it up.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "screen_capture/microphone/microphone_stream.h"
#include "screen_capture/tests/opus_decoding.h"
#include "screen_capture/tests/pulse_server.h"
#include "screen_capture/tests/sine_player.h"

namespace talvane::screen_capture {
namespace {

using testing::PulseServer;
using testing::SinePlayer;

constexpr const char* microphone = "Test microphone";

void add_microphone(const PulseServer& server, const std::string& name, const std::string& description) {
  // The shell takes the outer quotes, the module's arguments the double ones, its property list the single.
  const std::string loaded = server.pactl("load-module module-remap-source master=test.monitor source_name=" + name +
                                          " \"source_properties=\\\"device.description='" + description + "'\\\"\"");
  ASSERT_EQ(loaded.find("Failure"), std::string::npos) << loaded;
}

// Takes packets until at least `count` more have come, checking that they follow on.
bool take_until(MicrophoneStream& stream, std::vector<std::string>& packets, size_t count) {
  const size_t wanted = packets.size() + count;
  for (int attempt = 0; attempt < 2000 && packets.size() < wanted; ++attempt) {
    auto taken = stream.take();
    EXPECT_EQ(taken.first, packets.size());
    EXPECT_EQ(taken.failure, "");
    packets.insert(packets.end(), taken.packets.begin(), taken.packets.end());
    if (packets.size() < wanted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return packets.size() >= wanted;
}

double rising_crossings_per_second(const std::vector<float>& x) {
  size_t crossings = 0;
  for (size_t n = 1; n < x.size(); ++n)
    if (x[n - 1] < 0 && x[n] >= 0) ++crossings;
  return double(crossings) * OpusPacketizer::sample_rate / double(x.size());
}

TEST(MicrophoneStream, RecordsTheMicrophoneOfThatNameAsOpusThatDecodesToItsSound) {
  PulseServer server({true, 44100, 2});
  ASSERT_EQ(server.failure(), "");
  add_microphone(server, "mic", microphone);
  SinePlayer player(44100, {440, 440}, 0.5f);
  ASSERT_TRUE(player.wait_until_playing()) << player.failure();

  // The remapped microphone records the sink's monitor itself.
  const int others = server.record_stream_count();
  auto stream = MicrophoneStream::open(microphone, 64000);
  ASSERT_TRUE(stream) << stream.error();
  EXPECT_EQ(server.record_stream_count(), others + 1);
  std::vector<std::string> packets;
  ASSERT_TRUE(take_until(**stream, packets, 100));  // two seconds
  auto rest = (*stream)->finish();
  EXPECT_EQ(rest.first, packets.size());
  EXPECT_EQ(rest.failure, "");
  packets.insert(packets.end(), rest.packets.begin(), rest.packets.end());
  EXPECT_EQ((*stream)->take().packets.size(), 0u);

  std::string failure;
  const auto samples = testing::decode_opus((*stream)->header(), packets, failure);
  ASSERT_EQ(failure, "");
  // Resampled from the server's 44.1 kHz, mixed down to one channel, and still 440 Hz.
  const std::vector<float> steady(samples.begin() + 9600, samples.end() - 9600);
  EXPECT_NEAR(rising_crossings_per_second(steady), 440, 5);
  stream->reset();
  EXPECT_EQ(server.record_stream_count(), others);
}

TEST(MicrophoneStream, KeepsNothingWhilePausedAndGoesOnAfter) {
  PulseServer server({true, 48000, 1});
  ASSERT_EQ(server.failure(), "");
  add_microphone(server, "mic", microphone);
  SinePlayer player(48000, {440}, 0.5f);
  ASSERT_TRUE(player.wait_until_playing()) << player.failure();
  auto stream = MicrophoneStream::open(microphone, 64000);
  ASSERT_TRUE(stream) << stream.error();
  std::vector<std::string> packets;
  ASSERT_TRUE(take_until(**stream, packets, 25));

  (*stream)->set_paused(true);
  const size_t at_pause = packets.size() + (*stream)->take().packets.size();
  ASSERT_TRUE(player.wait_for_more(1.0)) << player.failure();
  // What was on its way when the pause came is kept; a second of the sine after it is not.
  const auto during = (*stream)->take();
  EXPECT_LT(during.packets.size(), 15u);
  EXPECT_EQ(during.first, at_pause);
  packets.resize(at_pause + during.packets.size());

  (*stream)->set_paused(false);
  ASSERT_TRUE(take_until(**stream, packets, 25));
}

TEST(MicrophoneStream, RefusesAMicrophoneItCannotTellApartOrFind) {
  PulseServer server({true, 48000, 1});
  ASSERT_EQ(server.failure(), "");
  add_microphone(server, "one", "Twin microphone");
  add_microphone(server, "two", "Twin microphone");
  const int others = server.record_stream_count();
  auto twin = MicrophoneStream::open("Twin microphone", 64000);
  ASSERT_FALSE(twin);
  EXPECT_EQ(twin.error(), "more than one microphone is called \"Twin microphone\"");
  auto missing = MicrophoneStream::open("No such microphone", 64000);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no microphone is called \"No such microphone\"");
  EXPECT_EQ(server.record_stream_count(), others);
}

}  // namespace
}  // namespace talvane::screen_capture
