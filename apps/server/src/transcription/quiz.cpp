/*
 * Turns ranked sentences into fill-in-the-blank questions. Sentences are visited from the highest
 * score down, and each gives at most one card, on the first keyword in list order that it contains
 * and that has not been asked yet. Matching runs on the normalised terms while the question is
 * built from the words as shown, so the two lists of a sentence must line up index by index.
 */
#include "transcription/quiz.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace talvane::transcription {

namespace {

constexpr size_t kMinSentenceWords = 5;
constexpr size_t kChoices = 4;
constexpr const char* kBlank = "_____";

std::vector<std::string> split(const std::string& phrase) {
  std::vector<std::string> terms;
  size_t at = 0;
  while (at < phrase.size()) {
    const size_t blank = phrase.find(' ', at);
    const size_t end = blank == std::string::npos ? phrase.size() : blank;
    terms.push_back(phrase.substr(at, end - at));
    at = end + 1;
  }
  return terms;
}

// Where the phrase's terms stand in the sentence, or npos.
size_t find_phrase(const std::vector<std::string>& terms, const std::vector<std::string>& phrase) {
  // An empty phrase would otherwise match at position 0 of any sentence.
  if (phrase.empty() || phrase.size() > terms.size()) return std::string::npos;
  const auto found = std::search(terms.begin(), terms.end(), phrase.begin(), phrase.end());
  return found == terms.end() ? std::string::npos : static_cast<size_t>(found - terms.begin());
}

}  // namespace

std::vector<QuizItem> make_quiz(const std::vector<Sentence>& sentences, const std::vector<double>& scores,
                                const std::vector<std::string>& keywords, size_t max_items) {
  std::vector<size_t> order(sentences.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes rather than sentences, and stably, so equal scores keep transcript order.
  // `scores` needs an entry for each sentence.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });

  std::vector<std::vector<std::string>> keyword_terms;
  for (const auto& keyword : keywords) keyword_terms.push_back(split(keyword));

  std::vector<QuizItem> items;
  // Holds positions in `keywords`, not the phrases themselves.
  std::set<size_t> asked;
  for (const size_t index : order) {
    if (items.size() == max_items) break;
    const auto& sentence = sentences[index];
    if (sentence.words.size() < kMinSentenceWords) continue;
    for (size_t k = 0; k < keywords.size(); ++k) {
      if (asked.count(k)) continue;
      const size_t at = find_phrase(sentence.terms, keyword_terms[k]);
      if (at == std::string::npos) continue;
      const size_t length = keyword_terms[k].size();
      std::string blanked;
      for (size_t i = 0; i < sentence.words.size(); ++i) {
        // The whole phrase shrinks to one blank: in "We cut the annual budget today." the phrase
        // "annual budget" is found at 3 with length 2, so word 3 becomes the blank and word 4 is
        // skipped, giving "We cut the _____ today."
        if (i > at && i < at + length) continue;
        if (!blanked.empty()) blanked += ' ';
        if (i == at) {
          blanked += kBlank;
          // Keep the full stop when the phrase ends the sentence.
          const auto& last = sentence.words[at + length - 1];
          if (!last.empty() && last.back() == '.') blanked += '.';
        } else {
          blanked += sentence.words[i];
        }
      }
      // Other key phrases that do not appear in this sentence are the distractors.
      std::vector<std::string> choices{keywords[k]};
      // A phrase still readable in the question would be an obvious wrong choice, so it is passed
      // over. Fewer than three may qualify, which leaves a shorter list.
      for (size_t other = 0; other < keywords.size() && choices.size() < kChoices; ++other)
        if (other != k && find_phrase(sentence.terms, keyword_terms[other]) == std::string::npos)
          choices.push_back(keywords[other]);
      std::string question = "Fill in the blank: " + blanked;
      // With no distractor the list would hold just the answer, so it is left off.
      if (choices.size() > 1) {
        // The answer was put in first; sorting keeps its place from giving it away.
        std::sort(choices.begin(), choices.end());
        question += " Choices: ";
        for (size_t c = 0; c < choices.size(); ++c) question += (c > 0 ? ", " : "") + choices[c];
        question += ".";
      }
      items.push_back({std::move(question), keywords[k]});
      asked.insert(k);
      // Moves on to the next sentence, so one sentence is not used for two cards.
      break;
    }
  }
  return items;
}

}  // namespace talvane::transcription
