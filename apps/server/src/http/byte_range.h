#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace talvane::http {

// What a `Range` header asks of a body of a known size. One range of bytes is
// served; anything else (several ranges, another unit, bad syntax) gets the
// whole body, as HTTP allows.
struct ByteRange {
  enum class Kind { Whole, Part, Unsatisfiable };
  Kind kind = Kind::Whole;
  int64_t first = 0;
  int64_t length = 0;  // of the part
};

ByteRange parse_byte_range(const std::optional<std::string>& header, int64_t size);

}  // namespace talvane::http
