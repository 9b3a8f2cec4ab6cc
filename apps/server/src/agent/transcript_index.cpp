/*
 * Indexes a session's sentences by stem and ranks them against a question with BM25. The
 * constructor fills all the tables, and the lookups only read them; a sentence is known everywhere
 * by its position in sentences_. find scores single sentences, widens them with their neighbours,
 * drops those that cover too little of the question, and picks the best that stand apart. The time
 * functions at the end turn seconds into text to show or to read aloud.
 */
#include "agent/transcript_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "agent/terms.h"

namespace talvane::agent {

namespace {

// BM25's usual constants: how fast repeats stop counting, and how much a
// long sentence is discounted.
constexpr double kSaturation = 1.2;
constexpr double kLengthWeight = 0.75;
// A neighbour's own score adds this much to a sentence's passage.
constexpr double kNeighbourWeight = 0.3;
// Share of the question (by weight) a passage must hold to answer it.
constexpr double kCoverage = 0.4;
// Passages after the best must score at least this share of it.
constexpr double kRunnerUp = 0.5;
// find marks each term with one bit of a 64-bit mask, so this cannot be raised without a wider
// mask.
constexpr size_t kMaxQuestionTerms = 64;

// Gives the key by which whole sentences are matched: "Osmosis, again?" and "osmosis again" both
// become "osmosis again".
std::string normalised(std::string_view text) {
  std::string out;
  for (const auto& word : plain_words(text)) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

std::string plural(long count, const char* unit) {
  return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

}  // namespace

TranscriptIndex::TranscriptIndex(std::vector<SpokenSentence> sentences) : sentences_(std::move(sentences)) {
  terms_.reserve(sentences_.size());
  size_t total = 0;
  for (size_t i = 0; i < sentences_.size(); ++i) {
    auto terms = content_terms(sentences_[i].text);
    std::unordered_map<std::string, unsigned> counts;
    for (const auto& term : terms) ++counts[term];
    // Each sentence adds one posting per distinct term, so a posting list's size is the number of
    // sentences that say the term. The lists stay in sentence order, which first_mention relies
    // on.
    for (const auto& [term, count] : counts) postings_[term].push_back({i, count});
    lengths_.push_back(terms.size());
    total += terms.size();
    terms_.push_back(std::move(terms));
    // emplace leaves an existing key alone, so a sentence said twice is found at its first place.
    by_text_.emplace(normalised(sentences_[i].text), i);
  }
  average_length_ = sentences_.empty() ? 0 : static_cast<double>(total) / static_cast<double>(sentences_.size());
}

// The added 1 keeps the weight above zero even for a term in every sentence. Of 10 sentences, a
// term in one weighs ln(1 + 9.5 / 1.5), about 1.99, and a term in all ten about 0.05.
double TranscriptIndex::idf(size_t documents) const {
  const double n = static_cast<double>(sentences_.size());
  const double d = static_cast<double>(documents);
  return std::log(1.0 + (n - d + 0.5) / (d + 0.5));
}

std::vector<Passage> TranscriptIndex::find(const std::vector<std::string>& question_terms, size_t limit) const {
  // Repeats are dropped so that saying a word twice in the question does not double its weight.
  std::vector<std::string> wanted;
  for (const auto& term : question_terms)
    if (std::find(wanted.begin(), wanted.end(), term) == wanted.end() && wanted.size() < kMaxQuestionTerms)
      wanted.push_back(term);
  if (wanted.empty() || sentences_.empty() || limit == 0) return {};

  // Each sentence's score, and which of the question's terms it says (a bit each).
  std::unordered_map<size_t, std::pair<double, uint64_t>> hits;
  double asked = 0;
  std::vector<double> weight(wanted.size());
  for (size_t q = 0; q < wanted.size(); ++q) {
    const auto found = postings_.find(wanted[q]);
    // A word the session never says weighs as much as its rarest one: it may
    // be a topic the session lacks, or only another word for what it says.
    const size_t documents = found == postings_.end() ? 1 : found->second.size();
    weight[q] = idf(documents);
    asked += weight[q];
    if (found == postings_.end()) continue;
    for (const auto& [sentence, count] : found->second) {
      const double tf = count;
      // A sentence of average length gets 1, and one twice as long gets 0.25 + 0.75 * 2 = 1.75,
      // which lowers its score.
      const double norm = 1.0 - kLengthWeight +
                          kLengthWeight * static_cast<double>(lengths_[sentence]) / std::max(average_length_, 1.0);
      auto& hit = hits[sentence];
      // At average length, one mention gives 1 times the weight and three give 6.6 / 4.2, about
      // 1.57 times; however many there are, it stays below 2.2.
      hit.first += weight[q] * tf * (kSaturation + 1.0) / (tf + kSaturation * norm);
      hit.second |= uint64_t{1} << q;
    }
  }
  auto hit_of = [&](size_t sentence) -> std::pair<double, uint64_t> {
    const auto found = hits.find(sentence);
    return found == hits.end() ? std::pair<double, uint64_t>{0, 0} : found->second;
  };
  auto weight_of = [&](uint64_t mask) {
    double sum = 0;
    for (size_t q = 0; q < wanted.size(); ++q)
      if (mask & (uint64_t{1} << q)) sum += weight[q];
    return sum;
  };

  std::vector<Passage> candidates;
  for (const auto& [sentence, hit] : hits) {
    Passage passage{sentence, sentence, hit.first};
    uint64_t covered = hit.second;
    // A neighbour joins the passage when it says what the sentence leaves out.
    if (sentence > 0 && same_recording(sentence - 1, sentence)) {
      const auto before = hit_of(sentence - 1);
      // The neighbour's score counts even when it does not join the passage. It is the neighbour's
      // own score from hits, so the bonus does not spread from sentence to sentence.
      passage.score += kNeighbourWeight * before.first;
      // With terms 0 and 1 in the sentence (011) and 1 and 2 in the neighbour (110), the bit left
      // over is 100, so the neighbour joins.
      if (before.second & ~hit.second) {
        passage.first = sentence - 1;
        covered |= before.second;
      }
    }
    if (sentence + 1 < sentences_.size() && same_recording(sentence, sentence + 1)) {
      const auto after = hit_of(sentence + 1);
      passage.score += kNeighbourWeight * after.first;
      if (after.second & ~hit.second) {
        passage.last = sentence + 1;
        covered |= after.second;
      }
    }
    // With weights 2 and 3 the bar is 0.4 * 5 = 2, so the first term alone is enough. The tiny
    // allowance keeps rounding from dropping a passage that sits exactly on the bar.
    if (weight_of(covered) >= kCoverage * asked - 1e-9) candidates.push_back(passage);
  }
  // hits has no useful order, so equal scores are settled by the earlier passage.
  std::sort(candidates.begin(), candidates.end(), [](const Passage& a, const Passage& b) {
    return a.score != b.score ? a.score > b.score : a.first < b.first;
  });

  std::vector<Passage> chosen;
  for (const auto& candidate : candidates) {
    if (chosen.size() == limit) break;
    // The list is sorted, so once one falls below half the best score the rest do too.
    if (!chosen.empty() && candidate.score < kRunnerUp * chosen.front().score) break;
    // The + 1 makes touching passages clash as well: after 4 to 5 is taken, 6 to 7 is skipped but
    // 7 to 8 may stay.
    const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&](const Passage& taken) {
      return candidate.first <= taken.last + 1 && taken.first <= candidate.last + 1;
    });
    if (!overlaps) chosen.push_back(candidate);
  }
  return chosen;
}

std::optional<size_t> TranscriptIndex::locate(std::string_view text) const {
  const auto found = by_text_.find(normalised(text));
  if (found == by_text_.end()) return std::nullopt;
  return found->second;
}

std::optional<size_t> TranscriptIndex::first_mention(const std::vector<std::string>& stems) const {
  if (stems.empty()) return std::nullopt;
  const auto found = postings_.find(stems.front());
  if (found == postings_.end()) return std::nullopt;
  // Several stems must stand next to each other in the sentence's stem list. Framing words were
  // left out of that list, so they do not break a run.
  for (const auto& posting : found->second) {
    const auto& terms = terms_[posting.sentence];
    if (std::search(terms.begin(), terms.end(), stems.begin(), stems.end()) != terms.end()) return posting.sentence;
  }
  return std::nullopt;
}

// Fractions are cut off, so 245.9 gives "4:05"; negative values and NaN give "0:00".
std::string clock_time(double seconds) {
  const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

std::string spoken_time(double seconds) {
  const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
  const long hours = total / 3600;
  const long minutes = total / 60 % 60;
  const long rest = total % 60;
  // From an hour up the seconds are left out: 3723 gives "1 hour 2 minutes". Zero parts are
  // skipped too, but 0 itself gives "0 seconds".
  if (hours > 0) return plural(hours, "hour") + (minutes > 0 ? " " + plural(minutes, "minute") : "");
  if (minutes > 0) return plural(minutes, "minute") + (rest > 0 ? " " + plural(rest, "second") : "");
  return plural(rest, "second");
}

}  // namespace talvane::agent
