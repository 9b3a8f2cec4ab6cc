#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvane::writing {

using PhraseTable = std::vector<std::pair<std::string, std::string>>;

// Replaces each phrase of the table (lower case, matched without regard to
// case, as whole words) by its partner, earlier entries first at each
// position. A match that starts with a capital gives a replacement that
// does too.
std::string replace_phrases(std::string_view text, const PhraseTable& table);

// The same text with typographic apostrophes as plain ones, so that the
// contraction tables match both.
std::string plain_apostrophes(std::string_view text);

// The first letter in upper case, or in lower case (ASCII letters only).
std::string with_capital(std::string_view text);
std::string without_capital(std::string_view text);

}  // namespace talvane::writing
