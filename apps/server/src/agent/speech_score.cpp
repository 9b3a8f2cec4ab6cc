#include "agent/speech_score.h"

namespace talvane::agent {

namespace {
// A frame of speech closes half the distance to 1; a silent one keeps 85 %:
// four frames of speech pass 0.9, fifteen silent ones go under 0.1.
constexpr double kRise = 0.5;
constexpr double kFall = 0.85;
constexpr size_t kFrame = speech::VoiceActivity::kFrameSamples;
}  // namespace

double SpeechScore::push(std::span<const int16_t> samples) {
  heard_speech_ = false;
  leftover_.insert(leftover_.end(), samples.begin(), samples.end());
  size_t used = 0;
  while (leftover_.size() - used >= kFrame) {
    if (activity_.is_speech(std::span<const int16_t>(leftover_.data() + used, kFrame))) {
      score_ += (1.0 - score_) * kRise;
      heard_speech_ = true;
    } else {
      score_ *= kFall;
    }
    used += kFrame;
  }
  leftover_.erase(leftover_.begin(), leftover_.begin() + static_cast<std::ptrdiff_t>(used));
  return score_;
}

}  // namespace talvane::agent
