#pragma once
#include <optional>
#include <string_view>

namespace talvane::framework {

// Whether the whole text matches the pattern, case-sensitive. `*` stands for any run
// of characters (the empty run too), every other character for itself. With a
// separator, `*` stays within one part and `**` crosses parts ("$DOWNLOAD/**").
// Time grows with pattern length times text length, never faster.
bool wildcard_match(std::string_view pattern, std::string_view text, std::optional<char> separator = std::nullopt);

}  // namespace talvane::framework
