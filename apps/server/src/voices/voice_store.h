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
};

std::vector<VoiceRow> voices_of(db::Database& db, const std::string& upload_id);
std::optional<VoiceRow> find_voice(db::Database& db, const std::string& upload_id, const std::string& voice_id);

// Creates or updates the default voice of an upload. The words are kept
// only when given; a voice in progress keeps what it had.
void put_default_voice(db::Database& db, const std::string& upload_id, const std::string& status,
                       const std::optional<std::string>& alignment_json = std::nullopt);

// `UploadVoice`: voiceId, status, name, description, accents.
nlohmann::json voice_json(const VoiceRow& voice);

}  // namespace talvane::voices
