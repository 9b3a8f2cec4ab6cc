#include "voices/voice_store.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::voices {

namespace {

const char* kColumns =
    "SELECT id, upload_id, voice_id, status, name, description, accents_json, alignment_json FROM upload_voices ";

VoiceRow read_voice(const db::Statement& row) {
  return VoiceRow{row.text(0), row.text(1), row.text(2), row.text(3),
                  row.text(4), row.text(5), row.text(6), row.text(7)};
}

nlohmann::json parsed_or_empty_list(const std::string& text) {
  auto value = nlohmann::json::parse(text, nullptr, false);
  return value.is_discarded() ? nlohmann::json::array() : value;
}

}  // namespace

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

nlohmann::json voice_json(const VoiceRow& voice) {
  return {{"voiceId", voice.voice_id},
          {"status", voice.status},
          {"name", voice.name},
          {"description", voice.description},
          {"accents", parsed_or_empty_list(voice.accents_json)}};
}

}  // namespace talvane::voices
