/*
 * Collects a recording and emits it as consecutive segments, cut in a pause where there is one.
 * push classifies whole frames, classify_frame decides when to cut, and cut emits the front of the
 * buffer and keeps the rest for the next segment. samples_, levels_ and speech_ cover the same
 * stretch, so they must be shortened together.
 */
#include "speech/pause_splitter.h"

#include <algorithm>

#include "speech/recogniser.h"

namespace talvane::speech {

namespace {
constexpr size_t kFrame = VoiceActivity::kFrameSamples;
constexpr size_t kTargetFrames = 500;       // 10 s
constexpr size_t kMaxFrames = 1500;         // 30 s
constexpr size_t kCutPauseFrames = 15;      // a pause of 0.3 s
constexpr size_t kLastStretchFrames = 250;  // where a forced cut looks for quiet: the last 5 s
constexpr size_t kSpeechFrames = 5;         // 0.1 s of speech make a segment worth recognising
}  // namespace

void PauseSplitter::push(std::span<const int16_t> samples) {
  samples_.insert(samples_.end(), samples.begin(), samples.end());
  while (samples_.size() - classified_samples_ >= kFrame) {
    const std::span<const int16_t> frame(samples_.data() + classified_samples_, kFrame);
    classified_samples_ += kFrame;
    classify_frame(frame);
  }
}

void PauseSplitter::classify_frame(std::span<const int16_t> frame) {
  const bool speech = activity_.is_speech(frame);
  levels_.push_back(VoiceActivity::level(frame));
  speech_.push_back(speech);
  silent_run_ = speech ? 0 : silent_run_ + 1;
  const size_t frames = levels_.size();
  // With 500 frames and a silent run of 15, the cut falls at frame 493: the last 7 quiet frames
  // open the next segment.
  if (frames >= kTargetFrames && silent_run_ >= kCutPauseFrames) {
    // In the middle of the pause heard so far.
    cut(frames - silent_run_ / 2);
  } else if (frames >= kMaxFrames) {
    const auto from = levels_.end() - static_cast<std::ptrdiff_t>(kLastStretchFrames);
    cut(static_cast<size_t>(std::min_element(from, levels_.end()) - levels_.begin()));
  }
}

void PauseSplitter::cut(size_t at_frame) {
  AudioSegment segment;
  segment.start = start_;
  const size_t at_sample = at_frame * kFrame;
  segment.samples.assign(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(at_sample));
  segment.has_speech =
      static_cast<size_t>(std::count(speech_.begin(), speech_.begin() + static_cast<std::ptrdiff_t>(at_frame), true)) >=
      kSpeechFrames;
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(at_sample));
  levels_.erase(levels_.begin(), levels_.begin() + static_cast<std::ptrdiff_t>(at_frame));
  speech_.erase(speech_.begin(), speech_.begin() + static_cast<std::ptrdiff_t>(at_frame));
  classified_samples_ -= at_sample;
  // The run may be longer than what is left: after that cut, 15 becomes 7.
  silent_run_ = std::min(silent_run_, levels_.size());
  start_ += static_cast<double>(at_sample) / kSampleRate;
  emit_(std::move(segment));
}

// The tail may end in a part-frame that was never classified; it is emitted too, but does not
// count towards has_speech.
void PauseSplitter::finish() {
  if (samples_.empty()) return;
  AudioSegment segment;
  segment.start = start_;
  segment.samples = std::move(samples_);
  segment.has_speech = static_cast<size_t>(std::count(speech_.begin(), speech_.end(), true)) >= kSpeechFrames;
  start_ += static_cast<double>(segment.samples.size()) / kSampleRate;
  samples_.clear();
  levels_.clear();
  speech_.clear();
  classified_samples_ = 0;
  silent_run_ = 0;
  emit_(std::move(segment));
}

}  // namespace talvane::speech
