/*
 * Splits a live audio stream into utterances and reports them as partial and committed events.
 * push cuts the audio into frames, take_frame decides on each where an utterance begins or ends,
 * and commit closes it. Utterance audio gathers in feed_ and reaches the recogniser in larger
 * pieces. After the last push, finish must be called, or an utterance still open is never
 * committed.
 */
#include "speech/live_transcriber.h"

#include <algorithm>
#include <cmath>

#include "speech/sentence_text.h"

namespace talvane::speech {

namespace {
constexpr size_t kFrame = VoiceActivity::kFrameSamples;
constexpr size_t kPrerollSamples = kSampleRate * 3 / 10;  // 0.3 s
constexpr size_t kMaxUtteranceFrames = 3000;              // 60 s
constexpr size_t kMinSpeechFrames = 5;                    // 0.1 s: shorter is a click, not a word
// A line this long is committed at the next short pause, so that readers of a speaker who
// never pauses for the full threshold are not kept waiting for a minute.
constexpr size_t kLongUtteranceFrames = 750;  // 15 s
constexpr size_t kLongUtteranceWords = 40;
constexpr size_t kShortPauseFrames = 15;  // 0.3 s

size_t word_count(const std::string& text) {
  size_t words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool blank = c == ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}
}  // namespace

// At 20 ms a frame, 0.5 s becomes 25 frames. The minimum of 1 matters: with 0, an utterance would
// be committed on the frame after its first.
LiveTranscriber::LiveTranscriber(Recogniser& recogniser, double silence_threshold_seconds)
    : recogniser_(recogniser),
      silence_frames_(std::max<size_t>(
          1, static_cast<size_t>(std::lround(silence_threshold_seconds / VoiceActivity::kFrameSeconds)))) {}

std::vector<LiveEvent> LiveTranscriber::push(std::span<const int16_t> samples) {
  std::vector<LiveEvent> events;
  leftover_.insert(leftover_.end(), samples.begin(), samples.end());
  size_t used = 0;
  while (leftover_.size() - used >= kFrame) {
    take_frame(std::span<const int16_t>(leftover_.data() + used, kFrame), events);
    used += kFrame;
  }
  leftover_.erase(leftover_.begin(), leftover_.begin() + static_cast<std::ptrdiff_t>(used));
  if (in_utterance_) {
    flush_feed();
    std::string partial = recogniser_.partial_text();
    if (!partial.empty() && partial != last_partial_) {
      last_partial_ = partial;
      events.push_back({LiveEvent::Kind::Partial, std::move(partial), {}});
    }
  }
  return events;
}

void LiveTranscriber::take_frame(std::span<const int16_t> frame, std::vector<LiveEvent>& events) {
  const bool speech = activity_.is_speech(frame);
  position_ += frame.size();
  if (!in_utterance_) {
    preroll_.insert(preroll_.end(), frame.begin(), frame.end());
    if (preroll_.size() > kPrerollSamples)
      preroll_.erase(preroll_.begin(), preroll_.end() - static_cast<std::ptrdiff_t>(kPrerollSamples));
    if (!speech) return;
    in_utterance_ = true;
    // position_ already includes this frame, and so does the preroll. At position 48,000 with
    // 4,800 samples of preroll, the utterance starts at 43,200, or 2.7 s.
    utterance_start_ = position_ - preroll_.size();
    utterance_frames_ = preroll_.size() / kFrame;
    speech_frames_ = 1;
    silent_run_ = 0;
    recogniser_.begin();
    feed_ = std::move(preroll_);
    preroll_.clear();
    return;
  }
  feed_.insert(feed_.end(), frame.begin(), frame.end());
  ++utterance_frames_;
  if (speech) {
    ++speech_frames_;
    silent_run_ = 0;
  } else {
    ++silent_run_;
  }
  // last_partial_ is refreshed at the end of push, so within one push the word count is that of
  // the text before it.
  const bool short_pause_ends_it =
      silent_run_ >= kShortPauseFrames &&
      (utterance_frames_ >= kLongUtteranceFrames || word_count(last_partial_) >= kLongUtteranceWords);
  if (silent_run_ >= silence_frames_ || short_pause_ends_it || utterance_frames_ >= kMaxUtteranceFrames) commit(events);
}

void LiveTranscriber::flush_feed() {
  if (feed_.empty()) return;
  recogniser_.feed(feed_);
  feed_.clear();
}

void LiveTranscriber::commit(std::vector<LiveEvent>& events) {
  flush_feed();
  // Called even for a click too short to keep, so that the recogniser's utterance is closed before
  // the next begin.
  auto words = recogniser_.end();
  in_utterance_ = false;
  const bool had_partial = !last_partial_.empty();
  last_partial_.clear();
  if (speech_frames_ < kMinSpeechFrames) words.clear();
  if (words.empty()) {
    // Nothing to keep: take back the partial line shown meanwhile.
    if (had_partial) events.push_back({LiveEvent::Kind::Partial, "", {}});
    return;
  }
  const double offset = static_cast<double>(utterance_start_) / kSampleRate;
  for (auto& word : words) {
    word.start += offset;
    word.end += offset;
  }
  shape_sentence(words);
  // Braced initialisers are evaluated from left to right, so joined_text reads the words before
  // they are moved away.
  events.push_back({LiveEvent::Kind::Committed, joined_text(words), std::move(words)});
}

std::vector<LiveEvent> LiveTranscriber::finish() {
  std::vector<LiveEvent> events;
  // The last part-frame is added without a speech test, as it is too short for one.
  if (in_utterance_) {
    feed_.insert(feed_.end(), leftover_.begin(), leftover_.end());
    leftover_.clear();
    commit(events);
  }
  return events;
}

}  // namespace talvane::speech
