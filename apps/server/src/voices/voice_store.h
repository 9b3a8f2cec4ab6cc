#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace talvane::voices {

// The voice id of the recording's own voice, timed by its transcript.
inline constexpr const char* kDefaultVoiceId = "default";

struct VoiceRow {
  std::string id;  // the voice record's id
  std::string upload_id;
  std::string voice_id;
  std::string status;  // processing, ready or failed
  std::string name;
  std::string description;
  std::string accents_json;
  std::string alignment_json;
  std::string error;  // why a failed voice failed
};

std::vector<VoiceRow> voices_of(db::Database& db, const std::string& upload_id);
std::optional<VoiceRow> find_voice(db::Database& db, const std::string& upload_id, const std::string& voice_id);

// Creates or updates the default voice of an upload. The words are kept
// only when given; a voice in progress keeps what it had.
void put_default_voice(db::Database& db, const std::string& upload_id, const std::string& status,
                       const std::optional<std::string>& alignment_json = std::nullopt);

// The voice record with that id.
std::optional<VoiceRow> find_voice_record(db::Database& db, const std::string& record_id);

// Adds the reading voice to the upload as processing unless it has it
// already; true when this call added it.
bool start_reading_voice(db::Database& db, const std::string& upload_id, const std::string& voice_id,
                         const std::string& name, const std::string& description, const std::string& accents_json);
void finish_reading_voice(db::Database& db, const std::string& record_id, const std::string& alignment_json);
void fail_reading_voice(db::Database& db, const std::string& record_id, const std::string& error);
// Reading voices left processing, e.g. by a stop of the server.
std::vector<VoiceRow> reading_voices_in_progress(db::Database& db);

// `UploadVoice`: voiceId, status, name, description, accents.
nlohmann::json voice_json(const VoiceRow& voice);

}  // namespace talvane::voices
