#pragma once
#include <string>
#include <vector>

#include "transcription/quiz.h"
#include "transcription/sentences.h"

namespace talvane::transcription {

inline constexpr const char* kNoSpeechAbstract = "No speech was recognised in this recording.";

// What a transcript is summed up by. No language model is available here,
// so all of it is extractive: the abstract is the best-ranked sentences, the
// keywords the best key phrases, the quiz blanks those phrases out.
struct StudyAids {
  std::string abstract;
  std::vector<std::string> keywords;
  std::vector<QuizItem> quiz;
};

StudyAids make_study_aids(const std::vector<Sentence>& sentences);

}  // namespace talvane::transcription
