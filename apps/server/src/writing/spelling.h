#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace talvane::writing {

// Proofreading with Hunspell and the installed dictionaries of the app's
// languages. Each dictionary loads on first use; a Hunspell object is not
// safe on several threads, so each has its own lock.
class Spelling {
 public:
  static Spelling& shared();
  ~Spelling();

  // The dictionary for an Accept-Language value ("fr-CA,fr;q=0.9"): the first
  // language with an installed dictionary, else American English.
  std::string dictionary_for(std::string_view accept_language) const;

  // The text with misspelt words replaced by the best suggestion, a lone "i"
  // made "I", a word written twice in a row once, runs of blanks made one,
  // and each sentence begun with a capital.
  std::string proofread(std::string_view text, const std::string& dictionary);

 private:
  Spelling();
  struct Loaded;
  Loaded* load(const std::string& dictionary);

  std::string folder_;
  std::mutex lock_;  // guards `loaded_`
  std::map<std::string, std::unique_ptr<Loaded>> loaded_;
};

// The best of Hunspell's suggestions for a word: one that swaps two
// neighbouring letters first (the usual slip), then one that changes a
// single letter, then Hunspell's own first; never one with a blank.
std::string best_suggestion(std::string_view word, const std::vector<std::string>& suggestions);

}  // namespace talvane::writing
