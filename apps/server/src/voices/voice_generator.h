#pragma once
#include <atomic>
#include <nlohmann/json.hpp>
#include <string>

#include "voices/voice_catalog.h"

namespace talvane::voices {

// The transcript's words read aloud in one voice: the MP3 written to
// `mp3_path` (through a temporary file beside it) and the words, as a
// `TranscriptWord` list timed to that audio, returned. The text is spoken a
// sentence (or at most 40 words) at a time, so a long transcript is never
// held as audio in memory. Throws std::runtime_error on failure, and when
// `stop` turns true between two pieces.
nlohmann::json read_aloud_to_file(const ReadingVoice& voice, const nlohmann::json& transcript_words,
                                  const std::string& mp3_path, const std::atomic<bool>& stop);

// Trimmed text as one MP3 clip.
std::string read_aloud_clip(const ReadingVoice& voice, const std::string& text);

}  // namespace talvane::voices
