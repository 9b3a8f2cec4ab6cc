#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "transcription/study_aids.h"

namespace talvane::transcription {

struct PendingTranscription {
  std::string upload_id;
  std::string media_path;
  int64_t attempts = 0;
};

// Where a transcription stands: "queued", "processing", "complete" or "failed".
struct TranscriptionState {
  std::string status;
  std::string media_path;
  db::Text error;
};
std::optional<TranscriptionState> find_transcription(db::Database& db, const std::string& upload_id);

// Queues the upload, with its default voice "processing". A second call for
// the same upload changes nothing.
void enqueue_transcription(db::Database& db, const std::string& upload_id, const std::string& media_path);

// The oldest transcription waiting or interrupted, if any.
std::optional<PendingTranscription> next_transcription(db::Database& db);

// Marks a run as started; returns the number of runs so far, this one included.
int64_t start_transcription(db::Database& db, const std::string& upload_id);
// Back to the queue after a run stopped by a shutdown; the run is not counted.
void requeue_transcription(db::Database& db, const std::string& upload_id);
void set_transcription_progress(db::Database& db, const std::string& upload_id, int percent);

// Stores the result and makes the default voice ready with the words. False
// when the upload has gone meanwhile.
bool complete_transcription(db::Database& db, const std::string& upload_id, const std::string& words_json,
                            const StudyAids& aids);
// The reason is for the user. The abstract says it too, so that whoever waits
// for an abstract stops waiting.
bool fail_transcription(db::Database& db, const std::string& upload_id, const std::string& reason);

// The transcript fields of an upload's records (status, sollwickProjectStatus,
// abstract, keywords, quiz, transcriptionError), set on `upload` when the
// upload is transcribed; an upload that is not is left as it is.
void add_transcript_fields(db::Database& db, const std::string& upload_id, nlohmann::json& upload);

}  // namespace talvane::transcription
