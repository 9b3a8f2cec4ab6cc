/*
 * Scores sentences by the words they share and picks the best of them. text_rank builds a weighted
 * graph that links sentences with common content terms, then passes scores along the links round
 * after round until they settle. top_sentences turns such scores into sentence indices.
 */
#include "transcription/text_rank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "transcription/stop_words.h"

namespace talvane::transcription {

namespace {
constexpr double kDamping = 0.85;
constexpr int kMaxRounds = 100;
// Bound on the change summed over all sentences in one round, not on each score.
constexpr double kSettled = 1e-7;
}  // namespace

std::vector<double> text_rank(const std::vector<std::vector<std::string>>& sentence_terms) {
  const size_t n = sentence_terms.size();
  std::vector<std::set<std::string>> content(n);
  std::vector<size_t> lengths(n);
  for (size_t i = 0; i < n; ++i) {
    for (const auto& term : sentence_terms[i])
      if (!term.empty() && !is_stop_word(term)) content[i].insert(term);
    // Counts stop words and repeats too, unlike content, so a long sentence does not win by its
    // length alone.
    lengths[i] = sentence_terms[i].size();
  }
  // Pairs are found through the sentences each term occurs in: in a long
  // lecture most pairs share nothing and are never looked at.
  std::map<std::string, std::vector<size_t>> postings;
  for (size_t i = 0; i < n; ++i)
    for (const auto& term : content[i]) postings[term].push_back(i);
  std::vector<std::vector<std::pair<size_t, double>>> links(n);
  std::vector<size_t> shared(n, 0);
  std::vector<size_t> touched;
  for (size_t i = 0; i < n; ++i) {
    // The test j > i takes each pair once and skips the sentence itself. The first hit on j puts
    // it in touched, so just those counters are read and reset below.
    for (const auto& term : content[i])
      for (const size_t j : postings[term])
        if (j > i && shared[j]++ == 0) touched.push_back(j);
    for (const size_t j : touched) {
      // Lengths below 2 count as 2, because log 1 is 0 and two one-word sentences would divide by
      // zero. One term shared by sentences of 8 and 1 words weighs 1 / (ln 8 + ln 2), about 0.36.
      const double norm = std::log(static_cast<double>(std::max<size_t>(lengths[i], 2))) +
                          std::log(static_cast<double>(std::max<size_t>(lengths[j], 2)));
      links[i].emplace_back(j, static_cast<double>(shared[j]) / norm);
      links[j].emplace_back(i, static_cast<double>(shared[j]) / norm);
      shared[j] = 0;
    }
    touched.clear();
  }
  std::vector<double> out_sum(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (const auto& [j, w] : links[i]) out_sum[i] += w;

  std::vector<double> score(n, 1.0);
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<double> next(n, 1.0 - kDamping);
    // Each neighbour shares out its score in proportion to link weight. Links are stored in both
    // directions with positive weights, so out_sum[j] is never zero here. A sentence without links
    // settles at 1 - 0.85 = 0.15.
    for (size_t i = 0; i < n; ++i)
      for (const auto& [j, w] : links[i]) next[i] += kDamping * w / out_sum[j] * score[j];
    double change = 0;
    for (size_t i = 0; i < n; ++i) change += std::abs(next[i] - score[i]);
    score = std::move(next);
    if (change < kSettled) break;
  }
  return score;
}

std::vector<size_t> top_sentences(const std::vector<double>& scores, size_t count) {
  std::vector<size_t> order(scores.size());
  std::iota(order.begin(), order.end(), 0);
  // Ties go to the earlier sentence.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  // A count above the number of sentences returns them all.
  order.resize(std::min(count, order.size()));
  std::sort(order.begin(), order.end());
  return order;
}

}  // namespace talvane::transcription
