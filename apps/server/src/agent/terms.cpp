/*
 * Splits text into lower-case words and reduces them to stems, so that a question and a transcript
 * sentence can be compared term by term. content_terms runs the whole chain: split, drop the
 * framing words, stem the rest. Both sides of a comparison have to come through the same chain,
 * since a stem such as "mov" matches only another stem.
 */
#include "agent/terms.h"

#include <algorithm>
#include <iterator>

#include "transcription/stop_words.h"

namespace talvane::agent {

namespace {

// The words of asking about a session, and of greeting and thanks, which
// name no topic of it.
constexpr std::string_view kAskingWords[] = {
    "bye",      "cheers",    "goodbye",   "hello",      "hey",     "hi",        "thank",     "thanks",
    "anything", "class",     "cover",     "covered",    "covers",  "describe",  "described", "describes",
    "discuss",  "discussed", "discusses", "discussion", "explain", "explained", "explains",  "explanation",
    "lecture",  "lecturer",  "lectures",  "mean",       "means",   "meant",     "mention",   "mentioned",
    "mentions", "please",    "professor", "recording",  "say",     "saying",    "session",   "something",
    "speaker",  "spoke",     "talk",      "talked",     "talking", "talks",     "teacher",   "tell",
    "telling",  "tells",     "today",     "told",       "topic",   "video",     "what's",    "whats",
};

// Bytes from 0x80 up belong to UTF-8's non-ASCII characters and count as part of a word, so an
// accented letter does not split it.
bool is_word_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || byte >= 0x80;
}

bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

// "runn" gives "run"; "fall", "miss" and "buzz" keep their pairs.
void undouble(std::string& word) {
  const size_t n = word.size();
  if (n < 3) return;
  const char last = word[n - 1];
  if (last == word[n - 2] && last >= 'a' && last <= 'z' && !is_vowel(last) && last != 'l' && last != 's' && last != 'z')
    word.pop_back();
}

}  // namespace

std::vector<std::string> plain_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    while (!word.empty() && word.back() == '\'') word.pop_back();
    if (!word.empty()) words.push_back(std::move(word));
    // A moved-from string has no specified value, so it is emptied before the next word starts.
    word.clear();
  };
  for (const char c : text) {
    if (is_word_byte(c)) {
      word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (c == '\'' && !word.empty()) {
      word += c;  // "don't"; a closing quote comes off at the end
    } else {
      flush();
    }
  }
  flush();
  return words;
}

std::string stem(std::string_view input) {
  std::string word(input);
  if (word.ends_with("'s")) word.resize(word.size() - 2);
  auto ends = [&](std::string_view suffix) { return word.ends_with(suffix); };
  auto cut = [&](size_t n) { word.resize(word.size() - n); };
  // The length test leaves "ties" to the plain "s" rule below, which gives "tie"; "studies" and
  // "studied" both become "study".
  if (word.size() > 4 && (ends("ies") || ends("ied"))) {
    cut(3);
    word += 'y';
  } else if (ends("sses") || ends("ches") || ends("shes") || ends("xes") || ends("zes")) {
    cut(2);
  } else if (word.size() > 3 && ends("s") && !ends("ss") && !ends("us") && !ends("is")) {
    cut(1);
  }
  if (word.size() >= 6 && ends("ing")) {
    cut(3);
  } else if (word.size() >= 5 && ends("ed")) {
    cut(1);  // "moved" becomes "move", and so meets "move" below
  }
  // "moving" has already lost its "e" along with the ending, so "move" loses its own here and all
  // forms meet at "mov".
  if (word.size() > 3 && ends("e")) cut(1);
  undouble(word);
  return word;
}

bool is_framing_word(std::string_view word) {
  if (transcription::is_stop_word(word)) return true;
  // Binary search needs sorted words, and the table is not in order throughout. The sorted copy is
  // made once, on the first call.
  static const auto sorted = [] {
    std::vector<std::string_view> words(std::begin(kAskingWords), std::end(kAskingWords));
    std::sort(words.begin(), words.end());
    return words;
  }();
  return std::binary_search(sorted.begin(), sorted.end(), word);
}

std::vector<std::string> content_terms(std::string_view text) {
  std::vector<std::string> terms;
  // The framing test comes before stemming because its list holds whole words. Repeated terms are
  // kept, as the index counts them.
  for (const auto& word : plain_words(text))
    if (!is_framing_word(word)) terms.push_back(stem(word));
  return terms;
}

}  // namespace talvane::agent
