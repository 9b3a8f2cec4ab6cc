#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace talvane::writing {

// A word's entry: its base form, part of speech and up to three senses,
// most frequent first.
struct Definition {
  std::string input;
  std::string type;                                // "noun", "verb", "adjective", "adverb"
  std::map<std::string, std::string> definitions;  // "1", "2", "3"
};

// Princeton WordNet (Debian's wordnet-base data, read through its library).
// The library keeps global state, so every call holds one lock.
class WordNet {
 public:
  static WordNet& shared();

  // The entry of a word or a phrase of a few words (letters, blanks, hyphens);
  // nullopt when WordNet does not know it. Inflected forms are found by their
  // base ("energies" gives "energy").
  std::optional<Definition> define(const std::string& word);
  // A more common single word of the same sense, when WordNet has one: the
  // synonym of the word's most frequent sense that has the most senses of
  // its own (a sign of everyday use) and is shorter.
  std::optional<std::string> plainer(const std::string& word);

 private:
  WordNet();
  std::mutex lock_;
  bool ready_ = false;
};

}  // namespace talvane::writing
