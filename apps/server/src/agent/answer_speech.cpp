/*
 * Cuts an answer's text into speakable pieces, then synthesises them one at a time and passes each
 * one's samples on in short frames.
 */
#include "agent/answer_speech.h"

#include <algorithm>

#include "util/text.h"
#include "voices/speech_synth.h"

namespace talvane::agent {

namespace {
constexpr size_t kLongPiece = 160;  // characters
}  // namespace

std::vector<std::string> speech_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  auto add = [&](std::string_view piece) {
    std::string trimmed = trim(piece);
    if (!trimmed.empty()) pieces.push_back(std::move(trimmed));
  };
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A mark counts at the end of the text or before a space, so "3.14" is not split.
    const bool at_break = i + 1 == text.size() || text[i + 1] == ' ';
    const bool ends_sentence = (c == '.' || c == '?' || c == '!' || c == ':') && at_break;
    const bool long_clause = c == ',' && at_break && i - start >= kLongPiece;
    if (ends_sentence || long_clause) {
      add(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  // Text after the last cut may lack a closing mark; an empty rest is dropped by add.
  add(text.substr(std::min(start, text.size())));
  return pieces;
}

void speak(const voices::ReadingVoice& voice, std::string_view text,
           const std::function<void(int, std::span<const int16_t>)>& frame, const std::function<bool()>& keep_going) {
  for (const auto& piece : speech_pieces(text)) {
    if (!keep_going()) return;
    const auto speech = voices::synthesise(voice, piece);
    // At 16,000 samples a second a frame holds 4,000; the minimum of 1 keeps the loop advancing at
    // very low rates.
    const size_t step = static_cast<size_t>(std::max(1, speech.sample_rate / 4));
    for (size_t at = 0; at < speech.samples.size(); at += step)
      frame(speech.sample_rate,
            std::span<const int16_t>(speech.samples.data() + at, std::min(step, speech.samples.size() - at)));
  }
}

}  // namespace talvane::agent
