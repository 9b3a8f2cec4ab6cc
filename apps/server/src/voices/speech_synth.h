#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "voices/voice_catalog.h"

namespace talvane::voices {

// One word of spoken text, in seconds from the start of its audio.
struct SpokenWord {
  std::string text;
  double start = 0;
  double end = 0;
};

struct Speech {
  int sample_rate = 0;
  std::vector<int16_t> samples;  // mono
  // One entry per whitespace-separated word of the text, in order, timed by
  // the synthesiser's own word events.
  std::vector<SpokenWord> words;
};

// Speaks a stretch of plain text (no markup is read) in the voice. Safe to
// call from several threads: each synthesiser is used by one at a time.
// Throws std::runtime_error when the synthesiser fails.
Speech synthesise(const ReadingVoice& voice, const std::string& text);

// The text's whitespace-separated words.
std::vector<std::string> split_words(const std::string& text);

}  // namespace talvane::voices
