/*
 * Matches without backtracking: one pass over the pattern updates the set of text prefixes it can
 * cover so far.
 */
#include "framework/core/wildcard.h"

#include <vector>

namespace talvane::framework {

bool wildcard_match(std::string_view pattern, std::string_view text, std::optional<char> separator) {
  // reach[i]: the pattern read so far can match exactly the first i characters.
  std::vector<char> reach(text.size() + 1, 0), next(text.size() + 1, 0);
  reach[0] = 1;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    std::fill(next.begin(), next.end(), 0);
    if (pattern[p] == '*') {
      bool crosses = !separator || (p + 1 < pattern.size() && pattern[p + 1] == '*');
      // Takes the second star of "**" along, so the pair counts as one step.
      if (separator && crosses) ++p;
      bool run = false;
      for (std::size_t j = 0; j <= text.size(); ++j) {
        run = run || reach[j];
        next[j] = run;
        if (!crosses && j < text.size() && text[j] == *separator) run = false;
      }
    } else {
      for (std::size_t i = 0; i < text.size(); ++i) next[i + 1] = reach[i] && text[i] == pattern[p];
    }
    reach.swap(next);
  }
  return reach[text.size()];
}

}  // namespace talvane::framework
