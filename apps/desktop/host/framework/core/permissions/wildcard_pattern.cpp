/*
 * Holds a pattern text that passed the character check and leaves the matching to wildcard_match.
 */
#include "framework/core/permissions/wildcard_pattern.h"

#include "framework/core/wildcard.h"

namespace talvane::framework {

Result<WildcardPattern> WildcardPattern::compile(std::string_view text) {
  constexpr std::string_view kUnsupported = "?[]{}\\";
  // The error names the first unsupported character: "main-[a]?" reports '['.
  if (auto bad = text.find_first_of(kUnsupported); bad != std::string_view::npos) {
    return error("label pattern '" + std::string(text) + "': '" + text[bad] + "' is not supported");
  }
  // The default constructor is private, so other code cannot make a pattern from text without this
  // check.
  WildcardPattern pattern;
  pattern.text_ = std::string(text);
  return pattern;
}

bool WildcardPattern::matches(std::string_view label) const { return wildcard_match(text_, label); }

}  // namespace talvane::framework
