/*
 * Turns one run of recognised words into a sentence in place, leaving their times alone, and joins
 * word texts into a line.
 */
#include "speech/sentence_text.h"

namespace talvane::speech {

namespace {

bool is_pronoun_i(const std::string& word) {
  // "i", "i'm", "i'll", "i'd", "i've"
  return word == "i" || (word.size() > 2 && word[0] == 'i' && word[1] == '\'');
}

void capitalise(std::string& word) {
  // Only ASCII a to z change; other first characters stay as they are.
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
}

}  // namespace

void shape_sentence(std::vector<RecognisedWord>& words) {
  if (words.empty()) return;
  for (auto& word : words)
    if (is_pronoun_i(word.text)) capitalise(word.text);
  capitalise(words.front().text);
  auto& last = words.back().text;
  // A word already ending in a stop, such as "a.m.", gets no second one.
  if (!last.empty() && last.back() != '.') last += '.';
}

std::string joined_text(const std::vector<RecognisedWord>& words) {
  std::string text;
  for (const auto& word : words) {
    if (!text.empty()) text += ' ';
    text += word.text;
  }
  return text;
}

}  // namespace talvane::speech
