#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace talvane::uploads {

// What a `Range` header asks of a file of a known size. Only one range of
// bytes is served; anything else (several ranges, other units, bad syntax)
// gets the whole file, as HTTP allows.
struct RangeRequest {
  enum class Kind { Whole, Part, Unsatisfiable };
  Kind kind = Kind::Whole;
  int64_t first = 0;
  int64_t length = 0;  // of the part
};

RangeRequest read_range(const std::optional<std::string>& header, int64_t size);

}  // namespace talvane::uploads
