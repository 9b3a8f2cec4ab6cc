/*
 * Looks up words in WordNet, either for a short dictionary entry or for a shorter, more common
 * synonym. Both define and plainer first bring the word into WordNet's spelling and reject
 * unusable input, then take the lock and hold it until they return, since the library's state is
 * global. The data is opened once, when the shared instance is first used; if that fails, every
 * lookup gives nullopt. Results of the library are held in owning pointers that release them with
 * its own functions.
 */
#include "writing/word_net.h"

#include <wn.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "util/log.h"
#include "util/text.h"

namespace talvane::writing {

namespace {

// Frees the whole chain linked by nextss, so one pointer to its head owns all the senses.
struct SynsetsFree {
  void operator()(SynsetPtr synsets) const { free_syns(synsets); }
};
using Synsets = std::unique_ptr<Synset, SynsetsFree>;

struct IndexFree {
  void operator()(IndexPtr index) const { free_index(index); }
};
using OwnedIndex = std::unique_ptr<Index, IndexFree>;

const char* part_name(int pos) {
  switch (pos) {
    case NOUN:
      return "noun";
    case VERB:
      return "verb";
    case ADJ:
      return "adjective";
    default:
      return "adverb";
  }
}

// "(gloss; "an example")" gives "gloss": the examples are left out.
std::string gloss_of(const char* defn) {
  std::string text = defn != nullptr ? defn : "";
  text = trim(text);
  if (text.starts_with("(")) text.erase(0, 1);
  if (text.ends_with(")")) text.pop_back();
  const size_t example = text.find("; \"");
  if (example != std::string::npos) text.erase(example);
  // A text that starts with a quote holds only examples; the empty result makes define skip that
  // sense.
  if (!text.empty() && text.front() == '"') return {};
  return trim(text);
}

// A word as WordNet spells it: lower case, blanks as underscores.
std::string lookup_form(const std::string& word) {
  std::string form;
  for (char c : ascii_lower(trim(word))) form += c == ' ' ? '_' : c;
  return form;
}

// Accepts 1 to 64 bytes of lower-case ASCII letters and a few joining signs, so digits and
// accented letters end a lookup before the lock is taken.
bool usable_word(const std::string& form) {
  if (form.empty() || form.size() > 64) return false;
  return std::all_of(form.begin(), form.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '\'' || c == '.'; });
}

// The base form under a part of speech, or nullopt when WordNet lacks it.
std::optional<std::string> base_form(const std::string& form, int pos) {
  // The library takes a non-const, zero-terminated char pointer, so it gets a copy.
  std::vector<char> buffer(form.begin(), form.end());
  buffer.push_back('\0');
  if (OwnedIndex found{index_lookup(buffer.data(), pos)}) return form;
  // The result lies in a buffer inside the library that later calls overwrite, hence the copy. For
  // "energies" the direct lookup fails and this gives "energy".
  if (char* base = morphstr(buffer.data(), pos)) return std::string(base);
  return std::nullopt;
}

// Zero when WordNet lacks the word under this part of speech.
int sense_count(const std::string& form, int pos) {
  std::vector<char> buffer(form.begin(), form.end());
  buffer.push_back('\0');
  OwnedIndex found{index_lookup(buffer.data(), pos)};
  return found ? found->off_cnt : 0;
}

}  // namespace

WordNet& WordNet::shared() {
  static WordNet instance;
  return instance;
}

WordNet::WordNet() {
  ready_ = wninit() == 0;
  if (!ready_) log_line("error: the WordNet data could not be opened (is wordnet-base installed?)");
}

std::optional<Definition> WordNet::define(const std::string& word) {
  const std::string form = lookup_form(word);
  if (!usable_word(form)) return std::nullopt;
  std::lock_guard hold(lock_);
  if (!ready_) return std::nullopt;
  // The part of speech whose senses are most often met in tagged text.
  int best_pos = 0;
  // Starting below zero lets a word with no tagged uses be chosen too. Equal counts keep the
  // earlier part of speech, so a noun wins over a verb.
  int best_tagged = -1;
  std::string best_base;
  for (int pos : {NOUN, VERB, ADJ, ADV}) {
    const auto base = base_form(form, pos);
    if (!base) continue;
    std::vector<char> buffer(base->begin(), base->end());
    buffer.push_back('\0');
    OwnedIndex found{index_lookup(buffer.data(), pos)};
    if (!found) continue;
    if (found->tagged_cnt > best_tagged) {
      best_tagged = found->tagged_cnt;
      best_pos = pos;
      best_base = *base;
    }
  }
  if (best_pos == 0) return std::nullopt;
  // Copied while the base still has its underscores, which the search needs; the blanks put in
  // below are for the reader, as in "ice cream".
  std::vector<char> buffer(best_base.begin(), best_base.end());
  buffer.push_back('\0');
  Synsets senses{findtheinfo_ds(buffer.data(), best_pos, SYNS, ALLSENSES)};
  Definition definition;
  definition.type = part_name(best_pos);
  for (char& c : best_base)
    if (c == '_') c = ' ';
  definition.input = best_base;
  int number = 1;
  for (SynsetPtr sense = senses.get(); sense != nullptr && number <= 3; sense = sense->nextss) {
    std::string gloss = gloss_of(sense->defn);
    // The number advances only for a sense that is used, so the keys run "1", "2", "3" without
    // gaps even when a gloss is empty.
    if (!gloss.empty()) definition.definitions[std::to_string(number++)] = std::move(gloss);
  }
  if (definition.definitions.empty()) return std::nullopt;
  return definition;
}

std::optional<std::string> WordNet::plainer(const std::string& word) {
  const std::string form = lookup_form(word);
  if (!usable_word(form)) return std::nullopt;
  std::lock_guard hold(lock_);
  if (!ready_) return std::nullopt;
  for (int pos : {ADJ, VERB, NOUN, ADV}) {
    // Only base forms: an inflected word would need its inflection put back.
    if (!base_form(form, pos) || *base_form(form, pos) != form) continue;
    std::vector<char> buffer(form.begin(), form.end());
    buffer.push_back('\0');
    // The last argument limits the search to sense 1, the most frequent one.
    Synsets senses{findtheinfo_ds(buffer.data(), pos, SYNS, 1)};
    if (!senses) continue;
    const int own = sense_count(form, pos);
    std::optional<std::string> best;
    // Starting from the word's own count means a synonym must have more senses than the word
    // itself. If the word has 2 and its shorter synonyms have 2, 5 and 3, the one with 5 is taken.
    int best_count = own;
    for (int i = 0; i < senses->wcount; ++i) {
      std::string candidate = ascii_lower(senses->words[i]);
      // Skips the word itself, phrases, and forms with a marker in brackets that WordNet adds to
      // some adjectives.
      if (candidate == form || candidate.find_first_of("_-.'( ") != std::string::npos) continue;
      if (candidate.size() >= form.size()) continue;
      const int count = sense_count(candidate, pos);
      if (count > best_count) {
        best_count = count;
        best = candidate;
      }
    }
    // The first part of speech with a sense decides, even when it offers no better word; the
    // others are not tried.
    return best;
  }
  return std::nullopt;
}

}  // namespace talvane::writing
