#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "speech/recogniser.h"
#include "speech/voice_activity.h"

namespace talvane::speech {

struct LiveEvent {
  enum class Kind { Partial, Committed };
  Kind kind = Kind::Partial;
  std::string text;
  std::vector<RecognisedWord> words;  // committed only; times from the start of the stream
};

// Live captions of one audio stream: an utterance begins with speech and is
// committed when a pause of the silence threshold ends it, at a short pause
// once it is long (15 s or 40 words), or when it has run on for a minute;
// meanwhile each piece of audio may bring a new partial text. Runs on one
// thread with its own recogniser.
class LiveTranscriber {
 public:
  LiveTranscriber(Recogniser& recogniser, double silence_threshold_seconds);

  std::vector<LiveEvent> push(std::span<const int16_t> samples);
  // Commits an utterance still open (the stream has ended).
  std::vector<LiveEvent> finish();

  double seconds_heard() const { return static_cast<double>(position_) / kSampleRate; }

 private:
  void take_frame(std::span<const int16_t> frame, std::vector<LiveEvent>& events);
  void flush_feed();
  void commit(std::vector<LiveEvent>& events);

  Recogniser& recogniser_;
  size_t silence_frames_;
  VoiceActivity activity_;
  std::vector<int16_t> leftover_;  // less than a frame, waiting for the next piece
  std::vector<int16_t> preroll_;   // the latest audio before an utterance: its first sound
  std::vector<int16_t> feed_;      // audio of the utterance not yet given to the recogniser
  size_t position_ = 0;            // samples heard
  bool in_utterance_ = false;
  size_t utterance_start_ = 0;  // in samples
  size_t utterance_frames_ = 0;
  size_t speech_frames_ = 0;
  size_t silent_run_ = 0;
  std::string last_partial_;
};

}  // namespace talvane::speech
