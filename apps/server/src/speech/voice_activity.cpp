#include "speech/voice_activity.h"

#include <algorithm>
#include <cmath>

namespace talvane::speech {

namespace {
// Below this a frame is never speech: about -50 dBFS, quieter than a voice
// at speaking distance from a microphone.
constexpr double kQuietest = 100;
// Speech is at least this many times the background's level (about 10 dB).
constexpr double kAboveBackground = 3.0;
// The background is the quietest frame of the last 5 s.
constexpr size_t kWindowFrames = 250;
}  // namespace

double VoiceActivity::level(std::span<const int16_t> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (const int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

bool VoiceActivity::is_speech(std::span<const int16_t> frame) {
  const double current = level(frame);
  const size_t index = frames_++;
  while (!quietest_.empty() && quietest_.back().level >= current) quietest_.pop_back();
  quietest_.push_back({index, current});
  while (quietest_.front().index + kWindowFrames <= index) quietest_.pop_front();
  return current >= std::max(kQuietest, quietest_.front().level * kAboveBackground);
}

}  // namespace talvane::speech
