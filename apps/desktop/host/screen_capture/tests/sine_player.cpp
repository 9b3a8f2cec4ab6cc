/*
 * Plays a continuous sine on each channel from a thread of its own while the test thread waits for
 * progress. play writes blocks of 10 ms with the blocking pa_simple_write, so the server sets the
 * pace, and publishes the frames taken so far in an atomic count. Both wait functions poll that
 * count and give up when failed_ is set; play writes the message before that flag, so whoever sees
 * the flag can read it. The destructor asks the loop to stop and joins the thread.
 */
#include "screen_capture/tests/sine_player.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace talvane::screen_capture::testing {

namespace {
// Both the buffer asked of the server and the threshold in wait_until_playing come from this, and
// they have to change together.
constexpr double buffer_seconds = 1.0;
}

SinePlayer::SinePlayer(unsigned rate, std::vector<double> frequencies, float amplitude)
    : rate_(rate), frequencies_(std::move(frequencies)), amplitude_(amplitude) {
  // Started in the constructor's body, when every member play uses has been initialised.
  thread_ = std::thread([this] { play(); });
}

SinePlayer::~SinePlayer() {
  // The loop looks at this between blocks, so the join waits for the write in progress.
  stopping_ = true;
  thread_.join();
}

bool SinePlayer::wait_until_playing() {
  // A server can fill its one-second buffer without playing anything. At 48000 Hz this asks for
  // 60,000 frames, and the 12,000 beyond the buffer fit only once it drains.
  const auto enough = uint64_t(rate_ * (buffer_seconds + 0.25));
  // Bounded only so a server that never plays fails the test instead of hanging it.
  for (int attempt = 0; attempt < 600 && !failed_; ++attempt) {
    if (frames_written_ >= enough) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!failed_) failure_ = "the server never took the sine";
  return false;
}

bool SinePlayer::wait_for_more(double seconds) {
  // Counts from the frames written now, which run ahead of the sound by what is in the buffer. At
  // 48000 Hz, 0.5 seconds ask for 24,000 more.
  const uint64_t until = frames_written_ + uint64_t(rate_ * seconds);
  // Bounded only so a server that stops playing fails the test instead of hanging it.
  for (int attempt = 0; attempt < 600 && !failed_; ++attempt) {
    if (frames_written_ >= until) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void SinePlayer::play() {
  const auto channels = unsigned(frequencies_.size());
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, rate_, uint8_t(channels)};
  pa_buffer_attr buffering{};
  buffering.maxlength = uint32_t(-1);
  // One second in bytes: two float channels at 48000 Hz make 384,000. The fields set to
  // uint32_t(-1) are left to the server.
  buffering.tlength = uint32_t(pa_usec_to_bytes(uint64_t(buffer_seconds * 1e6), &spec));
  buffering.prebuf = uint32_t(-1);
  buffering.minreq = uint32_t(-1);
  buffering.fragsize = uint32_t(-1);
  int error = 0;
  // The null server and device stand for the defaults, so PULSE_SERVER decides where this plays.
  pa_simple* stream =
      pa_simple_new(nullptr, "talvane-test", PA_STREAM_PLAYBACK, "test", "sine", &spec, nullptr, &buffering, &error);
  if (!stream) {
    failure_ = std::string("cannot play: ") + pa_strerror(error);
    failed_ = true;
    return;
  }
  const unsigned block_frames = rate_ / 100;
  std::vector<float> block(size_t{block_frames} * channels);
  uint64_t frame = 0;
  while (!stopping_) {
    // frame is not reset between blocks, so the phase runs on without a click at each boundary.
    for (unsigned i = 0; i < block_frames; ++i, ++frame) {
      for (unsigned c = 0; c < channels; ++c) {
        block[size_t{i} * channels + c] =
            float(amplitude_ * std::sin(2 * std::numbers::pi * frequencies_[c] * double(frame) / rate_));
      }
    }
    if (pa_simple_write(stream, block.data(), block.size() * sizeof(float), &error) < 0) {
      failure_ = std::string("playing failed: ") + pa_strerror(error);
      failed_ = true;
      break;
    }
    // Published only after the write succeeded, so the count never includes frames the server
    // refused.
    frames_written_ = frame;
  }
  pa_simple_free(stream);
}

}  // namespace talvane::screen_capture::testing
