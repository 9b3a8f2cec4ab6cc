/*
 * Corrects spelling, capitals and repeated blanks in a text with Hunspell dictionaries found on
 * disk. A caller first turns an Accept-Language value into a dictionary name with dictionary_for,
 * then passes that name to proofread, which gets the checker from load and walks the text
 * character by character. Each finished word is checked, and a misspelt one is replaced through
 * best_suggestion and in_case_of. The loaded checkers are shared by all callers of the single
 * instance: one lock guards the map of them, and each checker has a lock of its own.
 */
#include "writing/spelling.h"

#include <glib.h>
#include <hunspell/hunspell.hxx>

#include <filesystem>

#include "util/log.h"
#include "util/text.h"

namespace talvane::writing {

namespace {

constexpr const char* kDictionaryFolder = "/usr/share/hunspell";
constexpr const char* kFallbackDictionary = "en_US";

// Dictionaries for a bare language tag.
const std::map<std::string, std::string, std::less<>> kLanguageDictionaries = {
    {"en", "en_US"}, {"fr", "fr_FR"}, {"es", "es_ES"}, {"nb", "nb_NO"}, {"no", "nb_NO"}, {"nn", "nb_NO"},
};

// Letters are lowered so that comparisons ignore case, and bytes that are not valid UTF-8 are
// skipped one at a time. Working on code points makes "é" one letter rather than two bytes.
std::u32string code_points(std::string_view text) {
  std::u32string points;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end) {
    const gunichar c = g_utf8_get_char_validated(at, end - at);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++at;
      continue;
    }
    points.push_back(g_unichar_tolower(c));
    at = g_utf8_next_char(at);
  }
  return points;
}

bool swaps_two_neighbours(const std::u32string& a, const std::u32string& b) {
  if (a.size() != b.size()) return false;
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  // Leaves here when the words are equal or differ only in the last letter, so there is no pair
  // left to swap. For "teh" and "the", first is 1, "eh" mirrors "he", and the empty remainders
  // match.
  if (first + 1 >= a.size()) return false;
  return a[first] == b[first + 1] && a[first + 1] == b[first] && a.substr(first + 2) == b.substr(first + 2);
}

bool changes_one_letter(const std::u32string& a, const std::u32string& b) {
  if (a.size() != b.size()) return false;
  size_t differences = 0;
  for (size_t i = 0; i < a.size(); ++i) differences += a[i] != b[i];
  return differences == 1;
}

std::string convert(std::string_view text, const char* to, const char* from) {
  gsize written = 0;
  gchar* out = g_convert(text.data(), static_cast<gssize>(text.size()), to, from, nullptr, &written, nullptr);
  // A text that cannot be converted is returned unchanged, so callers get no sign of the failure.
  if (out == nullptr) return std::string(text);
  std::string result(out, written);
  g_free(out);
  return result;
}

// Marks count as well, so a letter written as a base plus a combining accent does not split the
// word.
bool is_word_char(gunichar c) { return g_unichar_isalpha(c) || g_unichar_ismark(c); }

// The suggestion written in the case pattern of the word it replaces.
std::string in_case_of(std::string_view word, const std::string& suggestion) {
  // The word must not be empty, since its first character is read without a check.
  const gunichar first = g_utf8_get_char(word.data());
  gchar* upper = g_utf8_strup(word.data(), static_cast<gssize>(word.size()));
  const bool all_upper = word.size() > 1 && std::string_view(upper) == word;
  g_free(upper);
  if (all_upper) {
    gchar* shouted = g_utf8_strup(suggestion.data(), static_cast<gssize>(suggestion.size()));
    std::string result = shouted;
    g_free(shouted);
    return result;
  }
  if (!g_unichar_isupper(first) || suggestion.empty()) return suggestion;
  // Only the first character is raised and the rest is copied as it is: "Teh" with the suggestion
  // "the" gives "The".
  const gunichar lead = g_unichar_toupper(g_utf8_get_char(suggestion.data()));
  char buffer[8] = {};
  const int length = g_unichar_to_utf8(lead, buffer);
  return std::string(buffer, length) + std::string(g_utf8_next_char(suggestion.data()));
}

// Words with digits, acronyms and words with inner capitals (names such as
// "McNeil", "iPhone") are left as written.
bool worth_checking(std::string_view word) {
  bool first = true;
  for (const char* at = word.data(); at < word.data() + word.size(); at = g_utf8_next_char(at)) {
    const gunichar c = g_utf8_get_char(at);
    if (g_unichar_isdigit(c)) return false;
    // A capital is allowed only as the first character.
    if (!first && g_unichar_isupper(c)) return false;
    first = false;
  }
  return true;
}

}  // namespace

// A checker with the lock that must be held while using it. The encoding is the dictionary's own,
// in which words have to be passed to Hunspell and come back from it.
struct Spelling::Loaded {
  std::mutex lock;
  std::unique_ptr<Hunspell> checker;
  std::string encoding;
};

Spelling& Spelling::shared() {
  static Spelling instance;
  return instance;
}

Spelling::Spelling() : folder_(kDictionaryFolder) {}
// Defined here because destroying the map's unique_ptrs needs the full type of Loaded, which the
// header only declares.
Spelling::~Spelling() = default;

// Tags are tried in the order written, and their q values are cut off unread. With
// "fr-CA,fr;q=0.9", fr_CA is looked for first; if it is not installed, the table gives fr_FR for
// the same tag before the next one is tried.
std::string Spelling::dictionary_for(std::string_view accept_language) const {
  size_t start = 0;
  while (start < accept_language.size()) {
    size_t end = accept_language.find(',', start);
    if (end == std::string_view::npos) end = accept_language.size();
    std::string tag = trim(accept_language.substr(start, end - start));
    tag = tag.substr(0, tag.find(';'));
    start = end + 1;
    if (tag.empty() || tag.size() > 16) continue;
    std::string name;
    for (char c : tag) {
      // The name becomes part of a file path, so a tag with anything but letters and separators is
      // skipped whole, which also drops "*".
      if (!g_ascii_isalpha(c) && c != '-' && c != '_') {
        name.clear();
        break;
      }
      name += c == '-' ? '_' : c;
    }
    if (name.empty()) continue;
    const size_t joint = name.find('_');
    const std::string language = ascii_lower(name.substr(0, joint));
    std::string region = joint == std::string::npos ? "" : name.substr(joint + 1);
    for (char& c : region) c = g_ascii_toupper(c);
    const std::string full = region.empty() ? language : language + "_" + region;
    if (std::filesystem::exists(folder_ + "/" + full + ".dic")) return full;
    auto bare = kLanguageDictionaries.find(language);
    if (bare != kLanguageDictionaries.end() && std::filesystem::exists(folder_ + "/" + bare->second + ".dic"))
      return bare->second;
  }
  // Returned without looking for the file; load reports it when it is missing.
  return kFallbackDictionary;
}

Spelling::Loaded* Spelling::load(const std::string& dictionary) {
  // Held while the files are read, so two requests for the same new dictionary do not load it
  // twice.
  std::lock_guard hold(lock_);
  auto found = loaded_.find(dictionary);
  if (found != loaded_.end()) return found->second.get();
  const std::string aff = folder_ + "/" + dictionary + ".aff";
  const std::string dic = folder_ + "/" + dictionary + ".dic";
  if (!std::filesystem::exists(aff) || !std::filesystem::exists(dic)) {
    log_line("error: no Hunspell dictionary " + dictionary + " in " + folder_);
    // The failure is not stored, so a dictionary installed later is found by the next call.
    return nullptr;
  }
  auto loaded = std::make_unique<Loaded>();
  loaded->checker = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  loaded->encoding = loaded->checker->get_dict_encoding();
  // The pointer stays valid after the lock is released: the map owns the object through a
  // unique_ptr, and entries are not removed.
  return (loaded_[dictionary] = std::move(loaded)).get();
}

std::string best_suggestion(std::string_view word, const std::vector<std::string>& suggestions) {
  const std::u32string own = code_points(word);
  const std::string* first = nullptr;
  const std::string* one_letter = nullptr;
  for (const auto& suggestion : suggestions) {
    if (suggestion.find(' ') != std::string::npos) continue;
    const std::u32string other = code_points(suggestion);
    // A swap wins at once, but a one-letter change has to wait, as a swap may still follow. For
    // "teh" with "tech", "ten" and "the", "tech" is noted as first and "ten" as one_letter, yet
    // "the" is returned.
    if (swaps_two_neighbours(own, other)) return suggestion;
    if (one_letter == nullptr && changes_one_letter(own, other)) one_letter = &suggestion;
    if (first == nullptr) first = &suggestion;
  }
  if (one_letter != nullptr) return *one_letter;
  return first != nullptr ? *first : std::string(word);
}

std::string Spelling::proofread(std::string_view text, const std::string& dictionary) {
  Loaded* loaded = load(dictionary);
  const bool utf8 = loaded != nullptr && ascii_lower(loaded->encoding) == "utf-8";
  auto correct = [&](const std::string& word) -> std::string {
    if (word == "i") return "I";
    // With no dictionary the words stay as written, while capitals and blanks are still put right.
    if (loaded == nullptr || !worth_checking(word)) return word;
    const std::string native = utf8 ? word : convert(word, loaded->encoding.c_str(), "UTF-8");
    // Taken anew for each word, so requests using the same dictionary can take turns within a long
    // text.
    std::lock_guard hold(loaded->lock);
    if (loaded->checker->spell(native)) return word;
    std::vector<std::string> suggestions = loaded->checker->suggest(native);
    if (!utf8)
      for (auto& suggestion : suggestions) suggestion = convert(suggestion, "UTF-8", loaded->encoding.c_str());
    if (suggestions.empty()) return word;
    return in_case_of(word, best_suggestion(word, suggestions));
  };

  std::string out;
  std::string word;
  bool sentence_start = true;
  auto flush = [&] {
    if (word.empty()) return;
    std::string fixed = correct(word);
    // "A" serves only as a case pattern: a single capital raises the first letter and leaves the
    // rest alone.
    if (sentence_start) fixed = in_case_of("A", fixed);
    out += fixed;
    word.clear();
    sentence_start = false;
  };
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end) {
    const gunichar c = g_utf8_get_char_validated(at, end - at);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      flush();
      out += *at++;
      continue;
    }
    const char* next = g_utf8_next_char(at);
    // An apostrophe belongs to the word only between word characters, so "don't" is checked whole
    // while a closing quote ends the word.
    const bool inner_apostrophe = (c == '\'' || c == 0x2019) && !word.empty() && next < end &&
                                  is_word_char(g_utf8_get_char_validated(next, end - next));
    if (is_word_char(c) || inner_apostrophe) {
      word.append(at, next);
    } else if (g_unichar_isdigit(c) && !word.empty()) {
      word.append(at, next);  // "mp3": a word with digits is left as it is below
    } else {
      // The word has to be written before the blank is judged, because the test looks at the last
      // character of the output.
      flush();
      if (c == ' ' && !out.empty() && out.back() == ' ') {
        at = next;
        continue;
      }
      // Blanks, opening quotes and opening brackets leave the flag as it is, so the capital still
      // reaches the word after them. Other characters clear it: in "3 apples" the word stays lower
      // case.
      if (c == '.' || c == '!' || c == '?' || c == '\n')
        sentence_start = true;
      else if (!g_unichar_isspace(c) && c != '"' && c != '(' && c != 0x201C)
        sentence_start = false;
      out.append(at, next);
    }
    at = next;
  }
  // Writes the last word when the text does not end in punctuation or a blank.
  flush();
  return out;
}

}  // namespace talvane::writing
