/*
 * Turns a Range header into one slice of a body of known size. Syntax is judged before size: a
 * malformed or unsupported header yields the whole body, and only a well-formed range can come out
 * unsatisfiable.
 */
#include "http/byte_range.h"

#include <string_view>

#include "util/text.h"

namespace talvane::http {

namespace {
// Refusing a leading minus makes "5--3" malformed instead of a range that ends at -3.
std::optional<int64_t> position(std::string_view text) {
  if (text.empty() || text[0] == '-') return std::nullopt;
  const auto value = parse_whole_number(text);
  return value && *value >= 0 ? value : std::nullopt;
}
}  // namespace

ByteRange parse_byte_range(const std::optional<std::string>& header, int64_t size) {
  const ByteRange whole{ByteRange::Kind::Whole, 0, size};
  if (!header) return whole;
  const std::string text = trim(*header);
  const std::string_view unit = "bytes=";
  if (text.size() <= unit.size() || ascii_lower(text.substr(0, unit.size())) != unit) return whole;
  const std::string_view spec = std::string_view(text).substr(unit.size());
  if (spec.find(',') != std::string_view::npos) return whole;
  const size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return whole;
  const auto first_text = trim(spec.substr(0, dash));
  const auto last_text = trim(spec.substr(dash + 1));

  if (first_text.empty()) {  // the last N bytes
    const auto count = position(last_text);
    if (!count) return whole;
    if (*count == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    // Asking for more than there is gives everything: the last 500 of 200 bytes is offset 0,
    // length 200.
    const int64_t length = *count < size ? *count : size;
    return {ByteRange::Kind::Part, size - length, length};
  }
  const auto first = position(first_text);
  if (!first) return whole;
  int64_t last = size - 1;
  if (!last_text.empty()) {
    const auto asked = position(last_text);
    if (!asked || *asked < *first) return whole;
    if (*asked < last) last = *asked;
  }
  // An empty body has last = -1 but always returns here, so no negative length is computed.
  if (*first >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
  return {ByteRange::Kind::Part, *first, last - *first + 1};
}

}  // namespace talvane::http
