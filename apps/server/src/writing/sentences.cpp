/*
 * Breaks text into lines, sentences and lower-case words, and picks the sentences that carry most
 * of its vocabulary. split_lines and join_lines are a pair, so a text can be worked on line by
 * line and put together again. top_sentences takes a list of sentences such as split_sentences
 * gives and counts their words through lower_words. The functions share two constant word lists
 * and keep nothing between calls.
 */
#include "writing/sentences.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "util/text.h"

namespace talvane::writing {

namespace {

// Entries are lower case and lack the last dot, because word_before hands over "dr" for "Dr." and
// "e.g" for "e.g.".
const std::set<std::string, std::less<>> kAbbreviations = {
    "mr",  "mrs", "ms",  "dr",  "prof", "sr",  "jr",     "st",  "vs",
    "etc", "e.g", "i.e", "fig", "no",   "vol", "approx", "inc", "ltd",
};

// These words add nothing to a score in top_sentences but still count towards the sentence's
// length.
const std::set<std::string, std::less<>> kStopWords = {
    "a",    "an",    "the",   "and",   "or",     "but", "if",    "of",    "to",   "in",    "on",   "at",   "by",
    "for",  "with",  "as",    "is",    "are",    "was", "were",  "be",    "been", "being", "it",   "its",  "this",
    "that", "these", "those", "i",     "you",    "he",  "she",   "we",    "they", "them",  "his",  "her",  "their",
    "our",  "my",    "your",  "from",  "not",    "no",  "so",    "do",    "does", "did",   "have", "has",  "had",
    "will", "would", "can",   "could", "should", "may", "might", "there", "here", "which", "who",  "what", "when",
};

bool closes_sentence(char c) { return c == '.' || c == '!' || c == '?'; }
bool trails_sentence(char c) { return c == '"' || c == '\'' || c == ')' || c == ']'; }

// The word just before position `dot`, lower case, with inner dots kept.
std::string word_before(std::string_view text, size_t dot) {
  size_t start = dot;
  while (start > 0 && !g_ascii_isspace(text[start - 1])) --start;
  // Opening brackets and quotes are dropped so that "(Dr." is still found as "dr".
  std::string word(text.substr(start, dot - start));
  while (!word.empty() && (word.front() == '(' || word.front() == '"')) word.erase(word.begin());
  return ascii_lower(word);
}

}  // namespace

std::vector<std::string> split_sentences(std::string_view paragraph) {
  std::vector<std::string> sentences;
  size_t start = 0;
  for (size_t i = 0; i < paragraph.size(); ++i) {
    if (!closes_sentence(paragraph[i])) continue;
    // The whole run of marks and closers is taken, so "Really?!" ends one sentence and a closing
    // quote stays with it.
    size_t end = i + 1;
    while (end < paragraph.size() && (closes_sentence(paragraph[end]) || trails_sentence(paragraph[end]))) ++end;
    // Without a blank after it the mark stands inside something, as in "3.5" or at the first dot
    // of "e.g.".
    if (end < paragraph.size() && !g_ascii_isspace(paragraph[end])) continue;
    if (paragraph[i] == '.') {
      const std::string before = word_before(paragraph, i);
      if (kAbbreviations.contains(before) || (before.size() == 1 && g_ascii_isalpha(before[0]))) continue;
    }
    std::string sentence = trim(paragraph.substr(start, end - start));
    if (!sentence.empty()) sentences.push_back(std::move(sentence));
    start = end;
    i = end - 1;
  }
  std::string rest = trim(paragraph.substr(start));
  if (!rest.empty()) sentences.push_back(std::move(rest));
  return sentences;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Gives one line more than there are newlines: "a\n" gives "a" and "", and an empty text gives
  // one empty line, so join_lines restores the same line count.
  while (true) {
    const size_t end = text.find('\n', start);
    std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::vector<std::string> lower_words(std::string_view sentence) {
  std::vector<std::string> words;
  std::string current;
  auto flush = [&] {
    while (!current.empty() && current.back() == '\'') current.pop_back();
    if (!current.empty()) words.push_back(current);
    current.clear();
  };
  for (char c : sentence) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are parts of UTF-8 characters and are kept, though only ASCII letters are
    // lowered. An apostrophe needs a letter or digit before it, and flush drops trailing ones:
    // "dogs'" gives "dogs", while "don't" stays whole.
    if (g_ascii_isalnum(c) || byte >= 0x80 || (c == '\'' && !current.empty())) {
      current += g_ascii_tolower(c);
    } else {
      flush();
    }
  }
  flush();
  return words;
}

std::vector<size_t> top_sentences(const std::vector<std::string>& sentences, size_t keep) {
  std::map<std::string, int, std::less<>> counts;
  std::vector<std::vector<std::string>> words;
  for (const auto& sentence : sentences) {
    words.push_back(lower_words(sentence));
    for (const auto& word : words.back())
      if (!kStopWords.contains(word)) ++counts[word];
  }
  std::vector<double> scores(sentences.size(), 0.0);
  for (size_t i = 0; i < sentences.size(); ++i) {
    double sum = 0;
    for (const auto& word : words[i])
      if (!kStopWords.contains(word)) sum += counts[word];
    // The square root keeps long sentences from winning by length alone. For "Cats sleep.", "Dogs
    // bark." and "Cats purr.", "cats" counts 2 and the other words 1, so the scores are 3/1.41
    // times 1.2 = 2.55, then 1.41 and 2.12; keeping two gives indexes 0 and 2.
    scores[i] = words[i].empty() ? 0 : sum / std::sqrt(static_cast<double>(words[i].size()));
    if (i == 0) scores[i] *= 1.2;
  }
  std::vector<size_t> order(sentences.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort lets the earlier sentence win a tie.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  order.resize(std::min(keep, order.size()));
  std::sort(order.begin(), order.end());
  return order;
}

}  // namespace talvane::writing
