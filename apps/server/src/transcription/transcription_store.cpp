/*
 * Keeps the state of each upload's transcription in one SQLite row, which also serves as the work
 * queue. A row goes from queued to processing and ends as complete or failed; a run cut short by a
 * shutdown goes back to queued. Queueing, completing and failing also update the upload's default
 * voice in the same atomic step, so the two records do not disagree. add_transcript_fields turns
 * the row into the JSON fields that clients read.
 */
#include "transcription/transcription_store.h"

#include "util/clock.h"
#include "voices/voice_store.h"

namespace talvane::transcription {

namespace {

// What the client reads: processing until there is a result, then complete or failed.
const char* public_status(const std::string& stored) {
  if (stored == "complete") return "complete";
  if (stored == "failed") return "failed";
  // Both "queued" and "processing" end up here, so a client cannot tell waiting from running.
  return "processing";
}

bool transcription_exists(db::Database& db, const std::string& upload_id) {
  auto query = db.prepare("SELECT 1 FROM transcriptions WHERE upload_id = ?");
  query.bind_all(upload_id);
  return query.step();
}

nlohmann::json parsed_list(const db::Text& text) {
  if (!text) return nlohmann::json::array();
  // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so the
  // caller gets an empty list instead of an error.
  auto value = nlohmann::json::parse(*text, nullptr, false);
  return value.is_array() ? value : nlohmann::json::array();
}

}  // namespace

std::optional<TranscriptionState> find_transcription(db::Database& db, const std::string& upload_id) {
  auto query = db.prepare("SELECT status, media_path, error FROM transcriptions WHERE upload_id = ?");
  query.bind_all(upload_id);
  if (!query.step()) return std::nullopt;
  return TranscriptionState{query.text(0), query.text(1), query.optional_text(2)};
}

void enqueue_transcription(db::Database& db, const std::string& upload_id, const std::string& media_path) {
  // A savepoint, not a transaction: the storage routes may announce the
  // upload inside their own transaction, which this then joins.
  db.exec("SAVEPOINT enqueue_transcription");
  try {
    const std::string now = now_iso();
    // A row that exists is left alone whatever its status, so a repeated announcement does not
    // restart a finished transcription. ?3 gives both time columns the same value.
    db.prepare(
          "INSERT INTO transcriptions (upload_id, media_path, status, created_at, updated_at) "
          "VALUES (?1, ?2, 'queued', ?3, ?3) ON CONFLICT (upload_id) DO NOTHING")
        .bind_all(upload_id, media_path, now)
        .run();
    // Read straight after the insert, because changes() reports on the latest write. A duplicate
    // gives 0, and a voice that may be ready by now is not set back to "processing".
    if (db.changes() > 0) voices::put_default_voice(db, upload_id, "processing");
  } catch (...) {
    // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it, so an
    // enclosing transaction can go on.
    db.exec("ROLLBACK TO enqueue_transcription");
    db.exec("RELEASE enqueue_transcription");
    throw;
  }
  db.exec("RELEASE enqueue_transcription");
}

std::optional<PendingTranscription> next_transcription(db::Database& db) {
  // Includes 'processing' so that a run cut off by a crash is found again. This relies on a single
  // worker: a second one would pick up a row still being worked on. rowid settles equal creation
  // times.
  auto query = db.prepare(
      "SELECT upload_id, media_path, attempts FROM transcriptions WHERE status IN ('queued', 'processing') "
      "ORDER BY created_at, rowid LIMIT 1");
  if (!query.step()) return std::nullopt;
  return PendingTranscription{query.text(0), query.text(1), query.integer(2)};
}

int64_t start_transcription(db::Database& db, const std::string& upload_id) {
  // The attempt is counted before the work begins, so a run that takes the process down still
  // counts. After three such crashes the row holds 3, and the service gives it up instead of
  // starting a fourth run.
  db.prepare(
        "UPDATE transcriptions SET status = 'processing', attempts = attempts + 1, progress = 0, updated_at = ? "
        "WHERE upload_id = ?")
      .bind_all(now_iso(), upload_id)
      .run();
  auto query = db.prepare("SELECT attempts FROM transcriptions WHERE upload_id = ?");
  query.bind_all(upload_id);
  // Gives 0 when the row no longer exists.
  return query.step() ? query.integer(0) : 0;
}

void requeue_transcription(db::Database& db, const std::string& upload_id) {
  // Takes back the count made at the start: 1 became 2 and is 1 again. created_at stays as it was,
  // so the recording keeps its place in the queue. The status test leaves a finished row
  // untouched.
  db.prepare(
        "UPDATE transcriptions SET status = 'queued', attempts = MAX(attempts - 1, 0), updated_at = ? "
        "WHERE upload_id = ? AND status = 'processing'")
      .bind_all(now_iso(), upload_id)
      .run();
}

void set_transcription_progress(db::Database& db, const std::string& upload_id, int percent) {
  // The status test keeps a late report from overwriting the progress of a finished row.
  db.prepare("UPDATE transcriptions SET progress = ?, updated_at = ? WHERE upload_id = ? AND status = 'processing'")
      .bind_all(percent, now_iso(), upload_id)
      .run();
}

bool complete_transcription(db::Database& db, const std::string& upload_id, const std::string& words_json,
                            const StudyAids& aids) {
  nlohmann::json quiz = nlohmann::json::array();
  for (const auto& item : aids.quiz) quiz.push_back({{"question", item.question}, {"answer", item.answer}});
  // The existence check, the row and the voice share one transaction, so no voice is written for
  // an upload that has gone, and readers do not see a complete row without its words.
  db::Transaction transaction(db);
  if (!transcription_exists(db, upload_id)) return false;
  db.prepare(
        "UPDATE transcriptions SET status = 'complete', progress = 100, abstract = ?, keywords_json = ?, "
        "quiz_json = ?, error = NULL, updated_at = ? WHERE upload_id = ?")
      .bind_all(aids.abstract, nlohmann::json(aids.keywords).dump(), quiz.dump(), now_iso(), upload_id)
      .run();
  voices::put_default_voice(db, upload_id, "ready", words_json);
  transaction.commit();
  return true;
}

bool fail_transcription(db::Database& db, const std::string& upload_id, const std::string& reason) {
  db::Transaction transaction(db);
  if (!transcription_exists(db, upload_id)) return false;
  // The lists become empty arrays rather than NULL, and progress stays where the run ended.
  db.prepare(
        "UPDATE transcriptions SET status = 'failed', abstract = ?, keywords_json = '[]', quiz_json = '[]', "
        "error = ?, updated_at = ? WHERE upload_id = ?")
      .bind_all("This recording could not be transcribed. " + reason, reason, now_iso(), upload_id)
      .run();
  voices::put_default_voice(db, upload_id, "failed", std::string("[]"));
  transaction.commit();
  return true;
}

void add_transcript_fields(db::Database& db, const std::string& upload_id, nlohmann::json& upload) {
  auto query =
      db.prepare("SELECT status, abstract, keywords_json, quiz_json, error FROM transcriptions WHERE upload_id = ?");
  query.bind_all(upload_id);
  // Without a row the upload keeps its own fields, including any status it already has.
  if (!query.step()) return;
  const char* status = public_status(query.text(0));
  upload["status"] = status;
  upload["sollwickProjectStatus"] = status;
  const auto abstract = query.optional_text(1);
  // Unset text is written as an explicit null, so the key is present before there is a result; the
  // two lists are empty arrays until then.
  upload["abstract"] = abstract ? nlohmann::json(*abstract) : nlohmann::json(nullptr);
  upload["keywords"] = parsed_list(query.optional_text(2));
  upload["quiz"] = parsed_list(query.optional_text(3));
  const auto error = query.optional_text(4);
  upload["transcriptionError"] = error ? nlohmann::json(*error) : nlohmann::json(nullptr);
}

}  // namespace talvane::transcription
