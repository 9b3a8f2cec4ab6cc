/*
 * Loads a session's finished transcripts and quizzes from the database and turns them into the
 * form StudyAgent answers from. load_knowledge decodes the JSON columns of the rows and hands the
 * list to make_knowledge, which joins the words into sentences and indexes them. A sentence points
 * to its recording by position in that list, so the list must keep its order afterwards.
 */
#include "agent/session_knowledge.h"

#include <nlohmann/json.hpp>

namespace talvane::agent {

namespace {

std::vector<speech::RecognisedWord> parse_words(std::string_view json) {
  std::vector<speech::RecognisedWord> words;
  // With exceptions turned off, malformed JSON gives a discarded value, which is no array, so the
  // recording gets no words instead of failing the load.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_array()) return words;
  words.reserve(parsed.size());
  for (const auto& word : parsed) {
    if (!word.is_object() || !word.value("text", nlohmann::json()).is_string()) continue;
    words.push_back({word["text"].get<std::string>(), word.value("start", 0.0), word.value("end", 0.0)});
  }
  return words;
}

std::vector<transcription::QuizItem> parse_quiz(std::string_view json) {
  std::vector<transcription::QuizItem> quiz;
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_array()) return quiz;
  for (const auto& item : parsed) {
    if (!item.is_object()) continue;
    const auto question = item.value("question", std::string());
    const auto answer = item.value("answer", std::string());
    if (!question.empty() && !answer.empty()) quiz.push_back({question, answer});
  }
  return quiz;
}

}  // namespace

SessionKnowledge make_knowledge(std::vector<RecordingText> recordings, bool transcribing) {
  std::vector<SpokenSentence> sentences;
  for (size_t r = 0; r < recordings.size(); ++r) {
    SpokenSentence sentence;
    sentence.recording = r;
    for (auto& word : recordings[r].words) {
      if (sentence.text.empty())
        sentence.start = word.start;
      else
        sentence.text += ' ';
      sentence.text += word.text;
      sentence.end = word.end;
      // Only a full stop closes a sentence: "Why? Because." stays one, and words left after the
      // last full stop become a sentence of their own below.
      if (!word.text.empty() && word.text.back() == '.') {
        sentences.push_back(std::move(sentence));
        sentence = SpokenSentence{};
        sentence.recording = r;
      }
    }
    if (!sentence.text.empty()) sentences.push_back(std::move(sentence));
    recordings[r].words.clear();
    recordings[r].words.shrink_to_fit();
  }
  SessionKnowledge knowledge;
  knowledge.recordings = std::move(recordings);
  knowledge.index = TranscriptIndex(std::move(sentences));
  knowledge.transcribing = transcribing;
  return knowledge;
}

SessionKnowledge load_knowledge(db::Database& db, const std::string& session_id) {
  std::vector<RecordingText> recordings;
  bool transcribing = false;
  // The conditions on the voice sit in the join and not in WHERE, so a recording without a ready
  // default voice is still returned: it has no words then, but keeps its abstract and quiz.
  auto query = db.prepare(
      "SELECT t.status, COALESCE(u.title, u.filename), t.abstract, t.quiz_json, v.alignment_json "
      "FROM uploads u JOIN transcriptions t ON t.upload_id = u.id "
      "LEFT JOIN upload_voices v ON v.upload_id = u.id AND v.voice_id = 'default' AND v.status = 'ready' "
      "WHERE u.session_id = ? AND u.deleted_at IS NULL ORDER BY u.created_at, u.id");
  query.bind_all(session_id);
  while (query.step()) {
    const std::string status = query.text(0);
    if (status == "queued" || status == "processing") transcribing = true;
    // Any other status leaves the recording out, though a queued or processing one has already set
    // the flag that may_grow reads.
    if (status != "complete") continue;
    RecordingText recording;
    recording.name = query.text(1);
    recording.abstract = query.optional_text(2).value_or("");
    recording.quiz = parse_quiz(query.optional_view(3).value_or("[]"));
    recording.words = parse_words(query.optional_view(4).value_or("[]"));
    recordings.push_back(std::move(recording));
  }
  return make_knowledge(std::move(recordings), transcribing);
}

}  // namespace talvane::agent
