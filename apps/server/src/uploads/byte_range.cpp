/*
 * Turns an optional Range header and a file size into a whole file, one part or an unsatisfiable
 * range. Syntax it does not take falls back to the whole file; a well-formed range that selects no
 * byte is unsatisfiable.
 */
#include "uploads/byte_range.h"

#include <charconv>
#include <string_view>

#include "util/text.h"

namespace talvane::uploads {

namespace {

// Digits only, no sign or blanks; nullopt for anything else or an overflow.
std::optional<int64_t> digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a leading minus and stops at the first character it cannot use, so "-5" and
  // "12a" are caught here.
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
  return value;
}

}  // namespace

RangeRequest read_range(const std::optional<std::string>& header, int64_t size) {
  RangeRequest whole{RangeRequest::Kind::Whole, 0, size};
  // An empty file has no byte to give: it is sent whole.
  if (!header || size == 0) return whole;
  const std::string text = trim(*header);
  const std::string_view unit = "bytes=";
  if (ascii_lower(text.substr(0, unit.size())) != unit) return whole;
  const std::string spec = trim(text.substr(unit.size()));
  if (spec.find(',') != std::string::npos) return whole;
  const auto dash = spec.find('-');
  if (dash == std::string::npos) return whole;
  const std::string_view from_text = std::string_view(spec).substr(0, dash);
  const std::string_view to_text = std::string_view(spec).substr(dash + 1);

  if (from_text.empty()) {
    // "-n": the last n bytes.
    const auto count = digits(to_text);
    if (!count) return whole;
    if (*count == 0) return {RangeRequest::Kind::Unsatisfiable, 0, 0};
    // Asking for the last 500 bytes of a 200-byte file gives all 200, still as a part.
    const int64_t length = *count < size ? *count : size;
    return {RangeRequest::Kind::Part, size - length, length};
  }
  const auto first = digits(from_text);
  if (!first) return whole;
  std::optional<int64_t> last;
  if (!to_text.empty()) {
    last = digits(to_text);
    // A backward range such as "5-2" counts as bad syntax, not as unsatisfiable.
    if (!last || *last < *first) return whole;
  }
  if (*first >= size) return {RangeRequest::Kind::Unsatisfiable, 0, 0};
  // The last position is inclusive: for size 1000, "900-2000" and "900-" both end at 999, a length
  // of 100.
  const int64_t end = (!last || *last >= size) ? size - 1 : *last;
  return {RangeRequest::Kind::Part, *first, end - *first + 1};
}

}  // namespace talvane::uploads
