#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "speech/voice_activity.h"

namespace talvane::agent {

// How sure the agent is that the user is speaking, from 0 to 1, after each
// piece of microphone audio: it rises within a few 20 ms frames of speech
// and falls below 0.1 only after about 300 ms without any, so the short
// gaps between words do not read as the end of speech.
class SpeechScore {
 public:
  // The score once the samples (16 kHz mono) have been heard.
  double push(std::span<const int16_t> samples);
  // Whether any frame of the last push was speech.
  bool heard_speech() const { return heard_speech_; }

 private:
  speech::VoiceActivity activity_;
  std::vector<int16_t> leftover_;  // less than a frame, waiting for the next piece
  double score_ = 0;
  bool heard_speech_ = false;
};

}  // namespace talvane::agent
