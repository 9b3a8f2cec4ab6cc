#pragma once
#include <string>
#include <vector>

#include "speech/recogniser.h"

namespace talvane::speech {

// The recogniser writes bare lower-case words. A run of words spoken without
// a pause is written as a sentence: the first word capitalised, "I" as a
// capital, a full stop after the last word.
void shape_sentence(std::vector<RecognisedWord>& words);

// The words' texts joined by blanks.
std::string joined_text(const std::vector<RecognisedWord>& words);

}  // namespace talvane::speech
