#pragma once
#include <string>
#include <vector>

#include "speech/recogniser.h"

namespace talvane::transcription {

// One sentence of a transcript: its words as shown, and the same words
// lower-cased without punctuation for comparing.
struct Sentence {
  std::vector<std::string> words;
  std::vector<std::string> terms;

  std::string text() const;
};

// The recogniser gives no punctuation, so sentences are read from the pauses:
// words spoken without a pause of `pause_seconds` belong together, and a run
// longer than `max_words` is split at its longest pauses. Shapes the words
// of each sentence (capital, full stop) in place.
std::vector<std::vector<speech::RecognisedWord>> group_sentences(std::vector<speech::RecognisedWord> words,
                                                                 double pause_seconds = 0.3, size_t max_words = 30);

Sentence make_sentence(const std::vector<speech::RecognisedWord>& words);

// Lower case, letters, digits and apostrophes only: "Budget." gives "budget".
std::string term_of(const std::string& word);

}  // namespace talvane::transcription
