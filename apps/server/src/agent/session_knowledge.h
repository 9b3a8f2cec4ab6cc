#pragma once
#include <string>
#include <vector>

#include "agent/transcript_index.h"
#include "db/database.h"
#include "speech/recogniser.h"
#include "transcription/quiz.h"

namespace talvane::agent {

// A transcribed recording of the session, as stored.
struct RecordingText {
  std::string name;  // its title or file name
  std::vector<speech::RecognisedWord> words;
  std::string abstract;
  std::vector<transcription::QuizItem> quiz;
};

// What the study agent knows of one session: its transcripts, abstracts and
// quizzes, read once and indexed.
struct SessionKnowledge {
  std::vector<RecordingText> recordings;  // without their words, which are in `index`
  TranscriptIndex index;
  bool transcribing = false;  // some recording is still being transcribed
};

// Sentences are read back from the stored words: each ends with the word
// that carries its full stop.
SessionKnowledge make_knowledge(std::vector<RecordingText> recordings, bool transcribing);

// The session's media uploads that have been transcribed, oldest first.
SessionKnowledge load_knowledge(db::Database& db, const std::string& session_id);

}  // namespace talvane::agent
