/*
 * Reads and writes the upload_voices table, which holds one row per upload and voice with its
 * status and timed words. The reads share one column list and one row reader. A reading voice
 * starts as processing and ends as ready or failed, while the default voice takes whatever status
 * its caller gives. The rule of one row per upload and voice is what lets the inserts settle races
 * between requests.
 */
#include "voices/voice_store.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::voices {

namespace {

// The order must match the positions in read_voice. The closing blank lets a WHERE follow
// directly, and COALESCE turns a missing error into empty text.
const char* kColumns =
    "SELECT id, upload_id, voice_id, status, name, description, accents_json, alignment_json, COALESCE(error, '') FROM "
    "upload_voices ";

// Fills VoiceRow by position, from the id at 0 to the error at 8. A new column has to be added at
// the same place in the SELECT, here and in the struct.
VoiceRow read_voice(const db::Statement& row) {
  return VoiceRow{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                  row.text(5), row.text(6), row.text(7), row.text(8)};
}

// With exceptions turned off, parse returns a discarded value for bad text, which becomes an empty
// list, so one damaged row does not break a whole listing.
nlohmann::json parsed_or_empty_list(const std::string& text) {
  auto value = nlohmann::json::parse(text, nullptr, false);
  return value.is_discarded() ? nlohmann::json::array() : value;
}

}  // namespace

// The comparison voice_id <> 'default' is 0 for the default voice and 1 for the others, which puts
// it first; rowid settles equal creation times.
std::vector<VoiceRow> voices_of(db::Database& db, const std::string& upload_id) {
  std::vector<VoiceRow> voices;
  // The recording's own voice first, then the others as they were made.
  auto query =
      db.prepare(std::string(kColumns) + "WHERE upload_id = ? ORDER BY voice_id <> 'default', created_at, rowid");
  query.bind_all(upload_id);
  while (query.step()) voices.push_back(read_voice(query));
  return voices;
}

std::optional<VoiceRow> find_voice(db::Database& db, const std::string& upload_id, const std::string& voice_id) {
  auto query = db.prepare(std::string(kColumns) + "WHERE upload_id = ? AND voice_id = ?");
  query.bind_all(upload_id, voice_id);
  if (!query.step()) return std::nullopt;
  return read_voice(query);
}

// Without words, ?4 is NULL: a new row then starts with an empty list and an existing one keeps
// its words. The fresh id is used only by an insert, so an existing row keeps its id and the links
// made for it.
void put_default_voice(db::Database& db, const std::string& upload_id, const std::string& status,
                       const std::optional<std::string>& alignment_json) {
  const std::string now = now_iso();
  db.prepare(
        "INSERT INTO upload_voices (id, upload_id, voice_id, status, name, description, alignment_json, created_at, "
        "updated_at) VALUES (?1, ?2, 'default', ?3, 'Original audio', 'The voice of the recording itself', "
        "COALESCE(?4, '[]'), ?5, ?5) "
        "ON CONFLICT (upload_id, voice_id) DO UPDATE SET status = ?3, "
        "alignment_json = COALESCE(?4, alignment_json), updated_at = ?5")
      .bind_all(new_uuid(), upload_id, status, alignment_json, now)
      .run();
}

// Does not look at who is asking; voice_audio_url checks access through the upload_id it returns.
std::optional<VoiceRow> find_voice_record(db::Database& db, const std::string& record_id) {
  auto query = db.prepare(std::string(kColumns) + "WHERE id = ?");
  query.bind_all(record_id);
  if (!query.step()) return std::nullopt;
  return read_voice(query);
}

bool start_reading_voice(db::Database& db, const std::string& upload_id, const std::string& voice_id,
                         const std::string& name, const std::string& description, const std::string& accents_json) {
  const std::string now = now_iso();
  db.prepare(
        "INSERT INTO upload_voices (id, upload_id, voice_id, status, name, description, accents_json, created_at, "
        "updated_at) VALUES (?1, ?2, ?3, 'processing', ?4, ?5, ?6, ?7, ?7) ON CONFLICT (upload_id, voice_id) DO "
        "NOTHING")
      .bind_all(new_uuid(), upload_id, voice_id, name, description, accents_json, now)
      .run();
  // Counts the rows changed by the latest statement: 1 after an insert, 0 when the row was there
  // already. Read it before any other write on this connection.
  return db.changes() == 1;
}

// Status and words change in one statement, so no reader sees a ready voice with its old words.
void finish_reading_voice(db::Database& db, const std::string& record_id, const std::string& alignment_json) {
  db.prepare(
        "UPDATE upload_voices SET status = 'ready', alignment_json = ?2, error = NULL, updated_at = ?3 WHERE id = ?1")
      .bind_all(record_id, alignment_json, now_iso())
      .run();
}

// The row stays, so asking for the voice again reports this error; start_reading_voice adds
// nothing while a row exists.
void fail_reading_voice(db::Database& db, const std::string& record_id, const std::string& error) {
  db.prepare("UPDATE upload_voices SET status = 'failed', error = ?2, updated_at = ?3 WHERE id = ?1")
      .bind_all(record_id, error, now_iso())
      .run();
}

// The default voice is left out because its audio is the recording itself and there is nothing to
// generate. The oldest come first.
std::vector<VoiceRow> reading_voices_in_progress(db::Database& db) {
  std::vector<VoiceRow> voices;
  auto query =
      db.prepare(std::string(kColumns) + "WHERE status = 'processing' AND voice_id <> 'default' ORDER BY created_at");
  while (query.step()) voices.push_back(read_voice(query));
  return voices;
}

nlohmann::json voice_json(const VoiceRow& voice) {
  return {{"voiceId", voice.voice_id},
          {"status", voice.status},
          {"name", voice.name},
          {"description", voice.description},
          {"accents", parsed_or_empty_list(voice.accents_json)}};
}

}  // namespace talvane::voices
