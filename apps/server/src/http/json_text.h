#pragma once
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace talvane::http {

// Writing JSON text straight into a string, for large answers where building
// a json tree first costs more than the query. The output matches
// nlohmann::json::dump(-1, ' ', false, replace) for the same values.

namespace detail {
// Which bytes a JSON string cannot hold as they are: controls, quote,
// backslash, and (left to nlohmann's UTF-8 check) everything past ASCII.
inline constexpr auto kNeedsCare = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
  return table;
}();

// Whether any of eight bytes needs care, tested all at once: a text is mostly
// plain, and a word at a time scans it several times faster than bytes.
inline bool word_needs_care(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  auto has_zero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  const uint64_t below_space = (word - kOnes * 0x20) & ~word & kHigh;
  return ((word & kHigh) | below_space | has_zero(word ^ (kOnes * '"')) | has_zero(word ^ (kOnes * '\\'))) != 0;
}
}  // namespace detail

inline void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const size_t mark = out.size();
  out += '"';
  // Plain runs are appended whole; only the characters that need escaping
  // are written one by one.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i + 8 <= text.size()) {
      uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (!detail::word_needs_care(word)) {
        i += 7;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (!detail::kNeedsCare[c]) continue;
    if (c >= 0x80) {
      // Non-ASCII text may be invalid UTF-8: let nlohmann apply its replacement.
      out.resize(mark);
      out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escaped, sizeof escaped);
      }
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

inline void append_json_string_or_null(std::string& out, const std::optional<std::string_view>& text) {
  if (text)
    append_json_string(out, *text);
  else
    out += "null";
}

inline void append_json_number(std::string& out, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

inline void append_json_number_or_null(std::string& out, const std::optional<int64_t>& value) {
  if (value)
    append_json_number(out, *value);
  else
    out += "null";
}

}  // namespace talvane::http
