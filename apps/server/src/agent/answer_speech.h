#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voices/voice_catalog.h"

namespace talvane::agent {

// The pieces an answer's text is spoken in: its sentences and the clauses
// before a colon, and long ones cut again at commas, so that the first
// sound is ready after the first short piece rather than the whole text.
std::vector<std::string> speech_pieces(std::string_view text);

// Speaks the text piece by piece in the voice, handing on its audio in
// frames of a quarter of a second (16-bit mono at `sample_rate`) as each
// piece is made; stops between pieces once `keep_going` says no. Throws
// std::runtime_error when the synthesiser fails.
void speak(const voices::ReadingVoice& voice, std::string_view text,
           const std::function<void(int sample_rate, std::span<const int16_t> frame)>& frame,
           const std::function<bool()>& keep_going);

}  // namespace talvane::agent
