#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "speech/voice_activity.h"

namespace talvane::speech {

// A stretch of a recording, cut where the speaker paused.
struct AudioSegment {
  double start = 0;  // seconds from the start of the recording
  std::vector<int16_t> samples;
  bool has_speech = false;
};

// Cuts a long recording into segments of about ten seconds at its pauses, so
// they can be recognised side by side without cutting a word; speech that
// runs on without a pause is cut at its quietest moment after 30 s.
class PauseSplitter {
 public:
  using Emit = std::function<void(AudioSegment)>;
  explicit PauseSplitter(Emit emit) : emit_(std::move(emit)) {}

  void push(std::span<const int16_t> samples);
  // Emits what is left.
  void finish();

 private:
  void classify_frame(std::span<const int16_t> frame);
  void cut(size_t at_frame);

  Emit emit_;
  VoiceActivity activity_;
  std::vector<int16_t> samples_;  // the current segment
  std::vector<double> levels_;    // one per whole frame of it
  std::vector<bool> speech_;      // one per whole frame of it
  size_t classified_samples_ = 0;
  size_t silent_run_ = 0;
  double start_ = 0;
};

}  // namespace talvane::speech
