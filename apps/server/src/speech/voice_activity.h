#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace talvane::speech {

// Energy-based voice activity: a 20 ms frame is speech when it is well above
// the background, taken as the quietest frame of the last few seconds (a
// speaker pauses often enough for that to be the room, not the voice).
class VoiceActivity {
 public:
  static constexpr size_t kFrameSamples = 320;  // 20 ms at 16 kHz
  static constexpr double kFrameSeconds = 0.02;

  // Classifies the next frame (kFrameSamples long, or shorter at the end).
  bool is_speech(std::span<const int16_t> frame);

  // Root-mean-square level of the samples.
  static double level(std::span<const int16_t> samples);

 private:
  struct Entry {
    size_t index;
    double level;
  };
  size_t frames_ = 0;
  std::deque<Entry> quietest_;  // rising levels: the front is the window's minimum
};

}  // namespace talvane::speech
