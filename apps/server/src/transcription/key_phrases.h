#pragma once
#include <string>
#include <vector>

namespace talvane::transcription {

// Key phrases in the manner of RAKE: the runs of content words between stop
// words are the candidates (at most three words each); a word scores its
// degree over its frequency, a phrase the sum of its words times the number
// of times it is said, so the topics a speaker comes back to lead. Returns at most `count` phrases, best first, each
// as its lower-case terms joined by blanks.
std::vector<std::string> key_phrases(const std::vector<std::vector<std::string>>& sentence_terms, size_t count);

}  // namespace talvane::transcription
