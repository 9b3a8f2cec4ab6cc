#pragma once
#include <string>
#include <vector>

namespace talvane::transcription {

// TextRank over sentences: each sentence is a node, joined to every other by
// the overlap of their content terms (normalised by the logs of their
// lengths); the score is the node's PageRank. Returns one score per sentence.
std::vector<double> text_rank(const std::vector<std::vector<std::string>>& sentence_terms);

// The indices of the `count` best-scored sentences, in their original order.
std::vector<size_t> top_sentences(const std::vector<double>& scores, size_t count);

}  // namespace talvane::transcription
