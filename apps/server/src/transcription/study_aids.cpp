/*
 * Turns a transcript's sentences into an abstract, keywords and a quiz. One set of sentence scores
 * picks the abstract and is handed on to the quiz, which also takes the keywords, so the ranking
 * comes first and the quiz last.
 */
#include "transcription/study_aids.h"

#include <algorithm>

#include "transcription/key_phrases.h"
#include "transcription/text_rank.h"

namespace talvane::transcription {

namespace {
constexpr size_t kKeywords = 8;
constexpr size_t kQuizItems = 5;
constexpr size_t kMaxAbstractSentences = 6;
constexpr size_t kMinAbstractWords = 5;  // shorter sentences are asides, not content
}  // namespace

StudyAids make_study_aids(const std::vector<Sentence>& sentences) {
  StudyAids aids;
  if (sentences.empty()) {
    aids.abstract = kNoSpeechAbstract;
    return aids;
  }
  std::vector<std::vector<std::string>> terms;
  for (const auto& sentence : sentences) terms.push_back(sentence.terms);
  auto scores = text_rank(terms);
  const bool any_long = std::any_of(sentences.begin(), sentences.end(),
                                    [](const Sentence& s) { return s.words.size() >= kMinAbstractWords; });
  // Without this guard, a recording made up of short sentences would have all its scores set to
  // zero, and the abstract would simply be its opening.
  if (any_long)
    for (size_t i = 0; i < sentences.size(); ++i)
      if (sentences[i].words.size() < kMinAbstractWords) scores[i] = 0;

  // About a quarter of the sentences, from one to six.
  const size_t count = std::clamp<size_t>((sentences.size() + 3) / 4, 1, kMaxAbstractSentences);
  // The indices come back in spoken order, so the abstract reads in sequence. With 10 sentences,
  // count is 13 / 4 = 3.
  for (const size_t index : top_sentences(scores, count)) {
    if (!aids.abstract.empty()) aids.abstract += ' ';
    aids.abstract += sentences[index].text();
  }
  aids.keywords = key_phrases(terms, kKeywords);
  aids.quiz = make_quiz(sentences, scores, aids.keywords, kQuizItems);
  return aids;
}

}  // namespace talvane::transcription
