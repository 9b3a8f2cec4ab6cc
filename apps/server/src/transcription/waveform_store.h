#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace talvane::transcription {

struct StoredWaveform {
  std::vector<uint16_t> peaks;  // empty when it failed
  double seconds = 0;
  db::Text error;  // why the recording has no waveform
};

// Stores the upload's waveform, replacing any; false when the upload has gone.
bool save_waveform(db::Database& db, const std::string& upload_id, const std::vector<uint16_t>& peaks, double seconds);
bool save_waveform_failure(db::Database& db, const std::string& upload_id, const std::string& reason);
std::optional<StoredWaveform> find_waveform(db::Database& db, const std::string& upload_id);

// `{"peaks": [8,000 numbers from 0 to 1], "duration": seconds}`: each peak
// as a fraction of full scale, to four places.
std::string waveform_json(const StoredWaveform& waveform);

}  // namespace talvane::transcription
