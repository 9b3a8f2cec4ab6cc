/*
 * Cuts a flat list of timed words into sentences and prepares their text for comparison. Words are
 * first grouped into runs by pause, overlong runs are then split by recursion, and only the final
 * pieces are shaped. Each piece can then go through make_sentence, which pairs the shown words
 * with their terms.
 */
#include "transcription/sentences.h"

#include <algorithm>

#include "speech/sentence_text.h"

namespace talvane::transcription {

namespace {

constexpr size_t kMinPieceWords = 4;

using Words = std::vector<speech::RecognisedWord>;

// Splits at the longest pause that leaves both sides at least kMinPieceWords
// long, again and again, until every piece is short enough.
void split_long(const Words& words, size_t max_words, std::vector<Words>& out) {
  // A run under eight words cannot give two pieces of four, so it stays whole even when it exceeds
  // max_words.
  if (words.size() <= max_words || words.size() < 2 * kMinPieceWords) {
    out.push_back(words);
    return;
  }
  size_t best = kMinPieceWords;
  double longest = -1;
  // For ten words the cut may fall before index 4, 5 or 6. Of equal pauses the earliest wins.
  for (size_t i = kMinPieceWords; i + kMinPieceWords <= words.size(); ++i) {
    const double gap = words[i].start - words[i - 1].end;
    if (gap > longest) {
      longest = gap;
      best = i;
    }
  }
  split_long(Words(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(best)), max_words, out);
  split_long(Words(words.begin() + static_cast<std::ptrdiff_t>(best), words.end()), max_words, out);
}

}  // namespace

std::string Sentence::text() const {
  std::string out;
  for (const auto& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

std::string term_of(const std::string& word) {
  std::string term;
  for (const char c : word) {
    // Only ASCII letters are lowered; bytes from 0x80 up pass unchanged, which keeps UTF-8
    // characters whole.
    if (c >= 'A' && c <= 'Z')
      term += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'' || (static_cast<unsigned char>(c) >= 0x80))
      term += c;
  }
  return term;
}

std::vector<Words> group_sentences(Words words, double pause_seconds, size_t max_words) {
  std::vector<Words> runs;
  for (auto& word : words) {
    // A pause of exactly `pause_seconds` already starts a new run. Each run gets a word as soon as
    // it is made, so the inner back() has one to read.
    if (runs.empty() || word.start - runs.back().back().end >= pause_seconds) runs.emplace_back();
    runs.back().push_back(std::move(word));
  }
  std::vector<Words> sentences;
  for (const auto& run : runs) split_long(run, max_words, sentences);
  for (auto& sentence : sentences) speech::shape_sentence(sentence);
  return sentences;
}

Sentence make_sentence(const Words& words) {
  Sentence sentence;
  for (const auto& word : words) {
    sentence.words.push_back(word.text);
    // Added even when empty, as for a word of pure punctuation, so that terms and words share
    // their indexes.
    sentence.terms.push_back(term_of(word.text));
  }
  return sentence;
}

}  // namespace talvane::transcription
