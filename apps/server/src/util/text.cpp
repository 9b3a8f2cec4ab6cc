/*
 * Small text checks and conversions that take a string_view and keep no state. Bytes are cast to
 * unsigned char before the cctype calls, because a negative char there is undefined behaviour.
 */
#include "util/text.h"

#include <cctype>
#include <charconv>

namespace talvane {

bool is_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // With the length fixed at 36, dashes at these places leave groups of 8-4-4-4-12 digits.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool is_client_id(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  return true;
}

std::string trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

size_t utf8_length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is two bytes and counts
    // once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool looks_like_email(std::string_view text) {
  const size_t at = text.find('@');
  // Refuses text with no "@", with one in front, or with its first one at the end, such as "a@".
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return false;
  if (text.find('@', at + 1) != std::string_view::npos) return false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace talvane

namespace talvane {

std::string mask_email(std::string_view email) {
  const size_t at = email.rfind('@');
  // Without an "@", or with nothing before it, no part of the text is shown.
  if (at == std::string_view::npos || at == 0) return "***";
  return std::string(email.substr(0, 1)) + "***" + std::string(email.substr(at));
}

std::optional<int64_t> parse_whole_number(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text[0] == '+') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at a stray character, so "12a" leaves stop short of end; a value too large
  // for int64_t sets error.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace talvane
