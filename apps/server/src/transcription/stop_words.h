#pragma once
#include <string_view>

namespace talvane::transcription {

// Common English function words (and the recogniser's fillers), which carry
// no topic: they separate key phrases and are left out of comparisons.
bool is_stop_word(std::string_view term);

}  // namespace talvane::transcription
