#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talvane::agent {

// One sentence of a session's transcript, with when it was said.
struct SpokenSentence {
  std::string text;
  double start = 0;  // seconds from the start of its recording
  double end = 0;
  size_t recording = 0;  // index of its recording in the session
};

// A stretch of consecutive sentences that answers a question.
struct Passage {
  size_t first = 0;
  size_t last = 0;  // inclusive
  double score = 0;
};

// The sentences of a session, indexed by their stems for ranking (BM25)
// against a question.
class TranscriptIndex {
 public:
  TranscriptIndex() = default;
  explicit TranscriptIndex(std::vector<SpokenSentence> sentences);

  const std::vector<SpokenSentence>& sentences() const { return sentences_; }
  bool empty() const { return sentences_.empty(); }

  // The passages that answer the question's terms, best first, at most
  // `limit`, none overlapping another. Empty when the session does not cover
  // the question: no sentence (with its neighbours) holds at least 40 % of
  // what the question asks about, weighted by how rare each term is, so that
  // a question whose rare words the session never says is not answered by
  // a sentence that merely shares its common ones.
  std::vector<Passage> find(const std::vector<std::string>& question_terms, size_t limit) const;

  // The sentence whose text is this one, ignoring case and punctuation.
  std::optional<size_t> locate(std::string_view text) const;
  // The first sentence that says a word of this stem.
  std::optional<size_t> first_mention(const std::vector<std::string>& stems) const;

 private:
  struct Posting {
    size_t sentence;
    unsigned count;
  };
  double idf(size_t documents) const;
  bool same_recording(size_t a, size_t b) const { return sentences_[a].recording == sentences_[b].recording; }

  std::vector<SpokenSentence> sentences_;
  std::vector<std::vector<std::string>> terms_;  // each sentence's stems
  std::vector<size_t> lengths_;
  double average_length_ = 0;
  std::unordered_map<std::string, std::vector<Posting>> postings_;
  std::unordered_map<std::string, size_t> by_text_;  // normalised text to its first sentence
};

// "4:05" or "1:02:03".
std::string clock_time(double seconds);
// The same for reading aloud: "4 minutes 5 seconds".
std::string spoken_time(double seconds);

}  // namespace talvane::agent
