/*
 * Swaps phrases in a text for their partners from a table, and holds small helpers for apostrophes
 * and first letters. The text is scanned once from left to right, and bytes that start no match
 * are copied as they are.
 */
#include "writing/phrases.h"

#include <glib.h>

namespace talvane::writing {

namespace {

// The apostrophe counts, so "it" is not found inside "it's". Bytes from 0x80 up belong to
// non-ASCII characters in UTF-8 and count as letters too.
bool word_byte(char c) { return g_ascii_isalnum(c) || c == '\'' || static_cast<unsigned char>(c) >= 0x80; }

// Tests the end of the word only; replace_phrases has already tested its start.
bool matches_at(std::string_view text, size_t at, std::string_view phrase) {
  if (at + phrase.size() > text.size()) return false;
  if (g_ascii_strncasecmp(text.data() + at, phrase.data(), phrase.size()) != 0) return false;
  const size_t end = at + phrase.size();
  return end == text.size() || !word_byte(text[end]);
}

}  // namespace

std::string replace_phrases(std::string_view text, const PhraseTable& table) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const bool word_start = i == 0 || !word_byte(text[i - 1]);
    bool replaced = false;
    if (word_start) {
      for (const auto& [phrase, partner] : table) {
        if (!matches_at(text, i, phrase)) continue;
        // "Don't" becomes "Do not", but in "DON'T" the second letter is a capital too, so the
        // partner is used as it stands.
        const bool capital = g_ascii_isupper(text[i]) && !(phrase.size() > 1 && g_ascii_isupper(text[i + 1]));
        out += capital ? with_capital(partner) : partner;
        // Moves past the whole match, so a replacement is not itself searched.
        i += phrase.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string plain_apostrophes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  constexpr std::string_view kCurly = "\xE2\x80\x99";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kCurly.size()) == kCurly) {
      out += '\'';
      // Skips two of the three bytes; the loop skips the third.
      i += kCurly.size() - 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string with_capital(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = g_ascii_toupper(out[0]);
  return out;
}

std::string without_capital(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = g_ascii_tolower(out[0]);
  return out;
}

}  // namespace talvane::writing
