#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/session_knowledge.h"

namespace talvane::agent {

inline constexpr const char* kNotCovered = "This session does not cover that.";

// One line of an answer: what is shown, and what is read aloud (the same
// words, with times and quotes put for the ear).
struct AnswerPart {
  std::string text;
  std::string spoken;
};

// Answers a session's questions from the session itself: the transcript's
// sentences ranked against the question, the abstract for a summary, the
// quiz one question at a time, WordNet for the meaning of a word. Every
// answer says where in the session it comes from, or that the session does
// not cover the question. Not thread-safe: one conversation's answers are
// made one after another.
class StudyAgent {
 public:
  explicit StudyAgent(SessionKnowledge knowledge);

  std::vector<AnswerPart> answer(std::string_view message);

  // Whether the session may have more to say later (a recording still being
  // transcribed, or none yet), so that its knowledge is worth reading again.
  bool may_grow() const;
  // New knowledge of the same session; where the quiz stands is kept.
  void refresh(SessionKnowledge knowledge);

 private:
  struct QuizEntry {
    size_t recording;
    transcription::QuizItem item;
  };

  std::vector<AnswerPart> answer_question(std::string_view message) const;
  std::vector<AnswerPart> summarise() const;
  std::vector<AnswerPart> ask_quiz();
  std::vector<AnswerPart> check_quiz_answer(std::string_view reply);
  std::vector<AnswerPart> define(const std::string& subject) const;
  std::optional<std::vector<AnswerPart>> without_transcript() const;

  // " in "Lecture 2"" when the session has several recordings.
  std::string where(size_t recording) const;
  std::optional<size_t> quiz_sentence(const QuizEntry& entry) const;

  SessionKnowledge knowledge_;
  std::vector<QuizEntry> quiz_;
  size_t next_quiz_ = 0;
  std::optional<size_t> pending_quiz_;  // asked, not yet answered
};

}  // namespace talvane::agent
