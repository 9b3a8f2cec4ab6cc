/*
 * Tells whether a term belongs to a fixed list of common English words and speech fillers. The
 * first lookup makes a sorted copy of the compile-time list, and lookups binary-search that copy.
 * The copy does not change afterwards, so concurrent callers need no lock.
 */
#include "transcription/stop_words.h"

#include <algorithm>
#include <array>

namespace talvane::transcription {

namespace {
// Sorted at first use, for a binary search.
constexpr std::array<std::string_view, 199> kStopWords = {
    "a",     "about",      "above",     "after",    "again",      "against",  "ah",        "all",     "almost",
    "also",  "am",         "an",        "and",      "any",        "are",      "around",    "as",      "at",
    "be",    "because",    "been",      "before",   "being",      "below",    "between",   "both",    "but",
    "by",    "can",        "could",     "did",      "do",         "does",     "doing",     "don't",   "done",
    "down",  "during",     "each",      "eh",       "either",     "else",     "even",      "ever",    "every",
    "few",   "for",        "from",      "further",  "get",        "gets",     "getting",   "go",      "goes",
    "going", "gone",       "got",       "had",      "has",        "have",     "having",    "he",      "her",
    "here",  "hers",       "herself",   "him",      "himself",    "his",      "how",       "however", "hmm",
    "i",     "i'd",        "i'll",      "i'm",      "i've",       "if",       "in",        "into",    "is",
    "it",    "it's",       "its",       "itself",   "just",       "know",     "let's",     "like",    "made",
    "make",  "many",       "may",       "me",       "might",      "mm",       "more",      "most",    "much",
    "must",  "my",         "myself",    "no",       "nor",        "not",      "now",       "of",      "off",
    "oh",    "ok",         "okay",      "on",       "once",       "one",      "only",      "or",      "other",
    "our",   "ours",       "ourselves", "out",      "over",       "own",      "quite",     "rather",  "really",
    "right", "said",       "same",      "say",      "says",       "see",      "shall",     "she",     "should",
    "so",    "some",       "such",      "than",     "that",       "that's",   "the",       "their",   "theirs",
    "them",  "themselves", "then",      "there",    "there's",    "these",    "they",      "thing",   "things",
    "this",  "those",      "though",    "through",  "to",         "too",      "uh",        "um",      "under",
    "until", "up",         "upon",      "us",       "very",       "was",      "way",       "we",      "well",
    "were",  "what",       "when",      "where",    "whether",    "which",    "while",     "who",     "whom",
    "why",   "will",       "with",      "within",   "without",    "would",    "yeah",      "yes",     "yet",
    "you",   "your",       "yours",     "yourself", "yourselves", "actually", "basically", "kind",    "lot",
    "sort",
};
}  // namespace

// Comparison is byte by byte, with no case folding: "the" is found, "The" is not, and "don't"
// matches with a straight apostrophe only. Callers therefore pass terms already in lower case. An
// empty term gives false.
bool is_stop_word(std::string_view term) {
  // Initialised once, on the first call; the language makes other threads that arrive meanwhile
  // wait for it.
  static const auto sorted = [] {
    // A copy, because the constexpr array cannot be sorted in place; the views point at string
    // literals, so no text is copied. The declared array size has to match the list: a larger one
    // would leave empty views in it, and an empty term would then count as a stop word.
    auto words = kStopWords;
    // Needed although the list looks alphabetical: "hmm" stands after "however" and "actually"
    // near the end, where a binary search could miss them.
    std::sort(words.begin(), words.end());
    return words;
  }();
  return std::binary_search(sorted.begin(), sorted.end(), term);
}

}  // namespace talvane::transcription
