/*
 * Picks the phrases that best stand for a transcript from its sentences' terms. It first cuts each
 * sentence into candidate runs, then counts over all candidates how often each term occurs and in
 * how long a phrase. Only then can phrases be scored, because a term's weight depends on the
 * complete counts. The last step ranks the distinct phrases and cuts the list to the number asked
 * for.
 */
#include "transcription/key_phrases.h"

#include <algorithm>
#include <map>

#include "transcription/stop_words.h"

namespace talvane::transcription {

namespace {

constexpr size_t kMaxPhraseWords = 3;
constexpr size_t kMinSingleWordLength = 4;  // "art" alone says little; "budget" does

// Rejects terms made of digits alone: "2024" ends a run just as a stop word does, while "q3"
// stays.
bool usable(const std::string& term) {
  if (term.empty() || is_stop_word(term)) return false;
  return std::any_of(term.begin(), term.end(), [](char c) { return c < '0' || c > '9'; });
}

std::string joined(const std::vector<std::string>& terms) {
  std::string out;
  for (const auto& term : terms) {
    if (!out.empty()) out += ' ';
    out += term;
  }
  return out;
}

}  // namespace

std::vector<std::string> key_phrases(const std::vector<std::vector<std::string>>& sentence_terms, size_t count) {
  std::vector<std::vector<std::string>> candidates;
  for (const auto& terms : sentence_terms) {
    std::vector<std::string> run;
    // A run of seven terms becomes pieces of three, three and one; an empty run adds nothing, so
    // closing twice is harmless.
    auto close_run = [&] {
      // Long runs are cut into pieces a reader takes as one phrase.
      for (size_t at = 0; at < run.size(); at += kMaxPhraseWords)
        candidates.emplace_back(run.begin() + static_cast<std::ptrdiff_t>(at),
                                run.begin() + static_cast<std::ptrdiff_t>(std::min(run.size(), at + kMaxPhraseWords)));
      run.clear();
    };
    for (const auto& term : terms) {
      if (usable(term))
        run.push_back(term);
      else
        close_run();
    }
    // Closes the run the sentence ended in, so no phrase reaches across two sentences.
    close_run();
  }

  std::map<std::string, double> frequency;
  std::map<std::string, double> degree;
  for (const auto& phrase : candidates)
    for (const auto& term : phrase) {
      frequency[term] += 1;
      // Each occurrence adds the length of its phrase. With "annual budget" said twice and
      // "budget" once, "budget" has degree 2 + 2 + 1 = 5 and frequency 3, a weight of about 1.67.
      degree[term] += static_cast<double>(phrase.size());
    }

  struct Scored {
    std::string text;
    double score;
    size_t first_seen;
    size_t occurrences;
  };
  std::map<std::string, Scored> phrases;
  for (size_t index = 0; index < candidates.size(); ++index) {
    const auto& phrase = candidates[index];
    // Such a word is no phrase by itself, but it has already been counted in the weights above.
    if (phrase.size() == 1 && phrase[0].size() < kMinSingleWordLength) continue;
    const std::string text = joined(phrase);
    auto [entry, fresh] = phrases.try_emplace(text, Scored{text, 0, index, 0});
    ++entry->second.occurrences;
    // The sum of weights is the same at each repeat, so it is taken once; repeats only raise the
    // count that multiplies it later.
    if (!fresh) continue;
    for (const auto& term : phrase) entry->second.score += degree[term] / frequency[term];
  }
  std::vector<Scored> ranked;
  for (auto& [text, scored] : phrases) {
    scored.score *= static_cast<double>(scored.occurrences);
    ranked.push_back(scored);
  }
  std::sort(ranked.begin(), ranked.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    // The map hands phrases over alphabetically, so equal scores need this to come out in spoken
    // order.
    return a.first_seen < b.first_seen;
  });
  std::vector<std::string> out;
  for (const auto& scored : ranked) {
    if (out.size() == count) break;
    out.push_back(scored.text);
  }
  return out;
}

}  // namespace talvane::transcription
