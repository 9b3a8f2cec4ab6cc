#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvane::writing {

// The sentences of a paragraph, each trimmed: a sentence ends at ".", "!" or
// "?" (with closing quotes or brackets after it) followed by a blank, unless
// the word before the dot is a usual abbreviation ("Dr.", "e.g.") or a
// single letter.
std::vector<std::string> split_sentences(std::string_view paragraph);

// The text's paragraphs: its lines, blank ones kept as empty texts, so that
// rewrites keep the text's line structure.
std::vector<std::string> split_lines(std::string_view text);
std::string join_lines(const std::vector<std::string>& lines);

// Words of a sentence in lower case (letters, digits and inner apostrophes),
// for ranking and counting.
std::vector<std::string> lower_words(std::string_view sentence);

// The sentences ranked by how much of the text's vocabulary they carry,
// the first sentence slightly favoured; the indexes of the best `keep`
// sentences, in their order in the text.
std::vector<size_t> top_sentences(const std::vector<std::string>& sentences, size_t keep);

}  // namespace talvane::writing
