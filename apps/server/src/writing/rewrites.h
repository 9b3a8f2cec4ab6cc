#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvane::writing {

// A plainer word for a word, when there is one (WordNet's, in the server).
using PlainerWord = std::function<std::optional<std::string>(const std::string& word)>;

// Rule-based rewrites of a text; each keeps the text's lines.
// shorter: filler words and asides dropped, then the top-ranked half of
// the sentences of each line kept (at least one).
std::string shorter(std::string_view text);
// longer: contractions and abbreviations spelt out, and sentences after the
// first joined on with a connective.
std::string longer(std::string_view text);
// clearer: wordy phrases replaced, abbreviations spelt out, long sentences
// split at their semicolons and conjunctions.
std::string clearer(std::string_view text);
// formal: contractions spelt out, casual words replaced by formal ones.
std::string formal(std::string_view text);
// casual: common contractions made, formal words replaced by everyday ones.
std::string casual(std::string_view text);
// simplify: clearer, then long words replaced by plainer synonyms.
std::string simplify(std::string_view text, const PlainerWord& plainer);

}  // namespace talvane::writing
