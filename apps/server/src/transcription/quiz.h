#pragma once
#include <string>
#include <vector>

#include "transcription/sentences.h"

namespace talvane::transcription {

struct QuizItem {
  std::string question;
  std::string answer;
};

// Fill-in-the-blank cards: the best-ranked sentences, each with one key
// phrase blanked out and offered among other key phrases as choices; the
// answer is the phrase. At most `max_items`, each phrase asked once.
std::vector<QuizItem> make_quiz(const std::vector<Sentence>& sentences, const std::vector<double>& scores,
                                const std::vector<std::string>& keywords, size_t max_items);

}  // namespace talvane::transcription
