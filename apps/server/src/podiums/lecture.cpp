/*
 * Speaks a fixed set of sentences once and serves the sound as an endless loop of samples. get()
 * builds the shared lecture on first use, and read() copies any stretch of it, wrapping at the
 * end. A lecture does not change after it is made, so readers need no lock.
 */
#include "podiums/lecture.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "voices/speech_synth.h"
#include "voices/voice_catalog.h"

namespace talvane::podiums {

namespace {

constexpr double kPauseBetweenSentences = 0.7;
constexpr double kPauseBeforeRepeating = 2.0;

void append_silence(std::vector<int16_t>& samples, double seconds) {
  samples.insert(samples.end(), static_cast<size_t>(seconds * kMicrophoneRate), 0);
}

// awb is the voice the recogniser follows best; it speaks at 16 kHz already.
std::shared_ptr<const Lecture> speak_lecture() {
  const auto* voice = voices::find_reading_voice("flite-awb");
  if (voice == nullptr) throw std::logic_error("the lecture's voice is missing");
  std::vector<int16_t> samples;
  for (const auto& sentence : lecture_sentences()) {
    const auto speech = voices::synthesise(*voice, sentence);
    // Samples are joined without resampling, so a voice at another rate would play at the wrong
    // speed and pitch.
    if (speech.sample_rate != kMicrophoneRate) throw std::runtime_error("the lecture's voice speaks at another rate");
    samples.insert(samples.end(), speech.samples.begin(), speech.samples.end());
    append_silence(samples, kPauseBetweenSentences);
  }
  // The last sentence already has its 0.7 s pause, so 1.3 s more makes the 2 s before the loop
  // starts over.
  append_silence(samples, kPauseBeforeRepeating - kPauseBetweenSentences);
  return std::make_shared<const Lecture>(std::move(samples));
}

}  // namespace

const std::vector<std::string>& lecture_sentences() {
  static const std::vector<std::string> sentences = {
      "Good morning everyone, and welcome back to our lecture on the water cycle.",
      "Water evaporates from the oceans when the sun warms the surface of the sea.",
      "The warm vapour rises into the sky, where it cools and forms clouds.",
      "When the droplets in a cloud grow heavy, they fall back to the ground as rain or snow.",
      "Rivers carry the water back to the sea, and the whole cycle begins again.",
      "Next week we will look at how mountains and forests change the weather around them.",
  };
  return sentences;
}

std::shared_ptr<const Lecture> Lecture::get() {
  static std::mutex mutex;
  static std::shared_ptr<const Lecture> lecture;
  // The lock is held while the lecture is spoken, so callers arriving meanwhile wait and share the
  // result. If speaking throws, the pointer stays empty and the next call tries again.
  std::lock_guard lock(mutex);
  if (!lecture) lecture = speak_lecture();
  return lecture;
}

void Lecture::read(int64_t from, size_t count, float gain, int16_t* out) const {
  const auto size = static_cast<int64_t>(samples_.size());
  // Brings any position into the loop, negative ones too: with 100 samples, -1 becomes 99. The
  // lecture must not be empty.
  int64_t at = ((from % size) + size) % size;
  for (size_t i = 0; i < count; ++i) {
    const float scaled = std::round(static_cast<float>(samples_[static_cast<size_t>(at)]) * gain);
    // Clamped before the cast, because a gain above 1 could push a sample out of the 16-bit range.
    out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    if (++at == size) at = 0;
  }
}

}  // namespace talvane::podiums
