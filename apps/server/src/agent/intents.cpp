/*
 * Sorts a message into quiz, definition, summary, chat or question by matching its words against
 * fixed lists and phrases, with no state kept between calls. read_intent tries the kinds in a
 * fixed order, so a message that fits two gets the earlier one. A definition also yields the term
 * asked about; a request that yields none goes on to the later checks. reads_as_question is a
 * separate test, which StudyAgent uses to tell a new question from a reply to its quiz.
 */
#include "agent/intents.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "agent/terms.h"

namespace talvane::agent {

namespace {

using Words = std::vector<std::string>;

bool is_one_of(const std::string& word, std::initializer_list<std::string_view> choices) {
  return std::find(choices.begin(), choices.end(), word) != choices.end();
}

// Whether `phrase` occurs in the words, word for word.
bool has_phrase(const Words& words, std::initializer_list<std::string_view> phrase) {
  if (phrase.size() == 0 || phrase.size() > words.size()) return false;
  for (size_t at = 0; at + phrase.size() <= words.size(); ++at)
    if (std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(at))) return true;
  return false;
}

bool asks_for_summary(const Words& words) {
  for (const auto& word : words)
    if (is_one_of(word, {"summarise", "summarize", "summarised", "summarized", "summarising", "summarizing", "summary",
                         "recap", "overview", "gist", "tldr"}))
      return true;
  return has_phrase(words, {"sum", "up"}) || has_phrase(words, {"sum", "it", "up"}) ||
         has_phrase(words, {"main", "points"}) || has_phrase(words, {"key", "points"}) ||
         has_phrase(words, {"main", "ideas"}) || has_phrase(words, {"key", "ideas"}) ||
         (words.size() >= 3 && words[0] == "what" && words.back() == "about");
}

// Words that dress up a request for a summary without narrowing it.
bool is_summary_filler(const std::string& word) {
  return is_one_of(
      word, {"summarise", "summarize", "summarised", "summarized", "summarising", "summarizing", "summary", "recap",
             "overview",  "gist",      "tldr",       "sum",        "give",        "quick",       "short",   "brief",
             "whole",     "entire",    "main",       "key",        "point",       "points",      "idea",    "ideas",
             "provide",   "want",      "need",       "overall",    "everything"});
}

bool asks_for_quiz(const Words& words) {
  for (const auto& word : words)
    if (is_one_of(word, {"quiz", "quizzes"})) return true;
  return has_phrase(words, {"test", "me"}) || has_phrase(words, {"ask", "me", "a", "question"}) ||
         has_phrase(words, {"ask", "me", "something"}) || has_phrase(words, {"question", "me"}) ||
         has_phrase(words, {"another", "question"}) || has_phrase(words, {"next", "question"});
}

// "the word osmosis" gives "osmosis"; empty when what is left is no term.
std::string subject_of(Words words) {
  // Several of these may stand in a row: "the word osmosis" loses "the", then "word".
  while (!words.empty() && is_one_of(words.front(), {"the", "a", "an", "word", "term", "phrase", "expression"}))
    words.erase(words.begin());
  // Nothing left, or more than four words, counts as no term, and read_intent then goes on to the
  // other kinds.
  if (words.empty() || words.size() > 4) return {};
  // "what does it mean" asks about something said before, not about a word.
  if (std::all_of(words.begin(), words.end(), [](const std::string& word) { return is_framing_word(word); })) return {};
  std::string subject;
  for (const auto& word : words) subject += (subject.empty() ? "" : " ") + word;
  return subject;
}

// "what does osmosis mean", "what did she mean by entropy", "define osmosis",
// "what is the meaning of osmosis".
std::string defined_subject(const Words& words) {
  // With "define osmosis" the term starts at the second word, with "definition of osmosis" at the
  // third.
  if (words.size() >= 2 && is_one_of(words[0], {"define", "definition"}))
    return subject_of(Words(words.begin() + (words[1] == "of" ? 2 : 1), words.end()));
  for (size_t i = 0; i + 2 < words.size(); ++i)
    if (is_one_of(words[i], {"meaning", "definition", "meanings", "definitions"}) && words[i + 1] == "of")
      return subject_of(Words(words.begin() + static_cast<std::ptrdiff_t>(i) + 2, words.end()));
  if (words.size() >= 4 && words[0] == "what" && is_one_of(words[1], {"does", "do", "did"})) {
    // "what does osmosis mean" has "mean" at index 3, so the term runs from index 2 up to it. In
    // "what did she mean by entropy" the "by" after it moves the start of the term to index 5.
    const auto mean = std::find_if(words.begin() + 2, words.end(), [](const std::string& word) {
      return is_one_of(word, {"mean", "means"});
    });
    if (mean == words.end()) return {};
    if (mean + 1 != words.end() && *(mean + 1) == "by") return subject_of(Words(mean + 2, words.end()));
    return subject_of(Words(words.begin() + 2, mean));
  }
  return {};
}

}  // namespace

Intent read_intent(std::string_view message) {
  const Words words = plain_words(message);
  // Quiz goes first because "quiz me on the main points" would also pass the summary check.
  if (asks_for_quiz(words)) return {Intent::Kind::Quiz, {}};
  if (std::string subject = defined_subject(words); !subject.empty()) return {Intent::Kind::Define, subject};
  if (asks_for_summary(words)) {
    // One word that is neither filler nor framing narrows the request to a topic, which the whole
    // abstract would not answer, so it goes on to the checks below. "what is it about" holds no
    // filler word and stays a Summary only if all its words count as framing.
    const bool narrowed = std::any_of(words.begin(), words.end(), [](const std::string& word) {
      return !is_summary_filler(word) && !is_framing_word(word);
    });
    if (!narrowed) return {Intent::Kind::Summary, {}};
  }
  if (content_terms(message).empty()) return {Intent::Kind::Chat, {}};
  return {Intent::Kind::Question, {}};
}

// The question mark is looked for in the raw message, before it is split into words. Without one
// the first word decides: "osmosis is what" passes as a reply, "is it osmosis" as a question.
bool reads_as_question(std::string_view message) {
  if (message.find('?') != std::string_view::npos) return true;
  const Words words = plain_words(message);
  return !words.empty() &&
         is_one_of(words[0], {"what",  "what's", "whats", "who",   "who's", "whom", "whose",   "when",
                              "where", "why",    "how",   "which", "does",  "do",   "did",     "is",
                              "are",   "was",    "were",  "can",   "could", "tell", "explain", "define"});
}

}  // namespace talvane::agent
