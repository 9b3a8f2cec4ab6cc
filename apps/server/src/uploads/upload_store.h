#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "uploads/part_sink.h"

namespace talvane::uploads {

struct UploadRow {
  std::string id;
  std::string session_id;
  db::Text user_id;
  std::string type;
  std::string filename;
  std::string mime_type;
  std::optional<int64_t> size_bytes;
  std::optional<int64_t> duration_ms;
  std::string status;
  db::Text title;
  std::string storage_state;  // "pending", "joining" or "stored"
  std::string created_at;
  std::string updated_at;
  db::Text deleted_at;
};

struct NewUpload {
  std::string session_id;
  std::string user_id;
  std::string type;
  std::string filename;
  std::string mime_type;
  std::optional<int64_t> size_bytes;
  std::optional<int64_t> duration_ms;
  db::Text title;
  db::Text file_extension;
};

// What the stored file turned out to be.
struct StoredFacts {
  int64_t size_bytes = 0;
  std::optional<int64_t> duration_ms;  // kept only where the client sent none
  db::Text media_type;
};

// Returns the new upload's id.
std::string insert_upload(db::Database& db, const NewUpload& upload);
// A live (not deleted) upload.
std::optional<UploadRow> find_upload(db::Database& db, const std::string& id);
// The upload record as the client reads it (`CreatedUpload`, `UploadSummary`).
nlohmann::json upload_json(const UploadRow& upload);

void save_part(db::Database& db, const std::string& upload_id, int part_number, const StoredPart& part);
std::map<int, StoredPart> stored_parts(db::Database& db, const std::string& upload_id);
// The bytes of the upload's parts other than `part_number`.
int64_t bytes_of_other_parts(db::Database& db, const std::string& upload_id, int part_number);

// A pending upload starts joining its parts 1 to `parts`; false when it was
// not pending.
bool begin_join(db::Database& db, const std::string& upload_id, int parts);
// A join that failed: the upload takes parts again.
void reopen_join(db::Database& db, const std::string& upload_id);
// The upload's parts have become its stored file: its parts are forgotten.
// Call it inside the transaction that also queues the file's work.
void mark_stored(db::Database& db, const std::string& upload_id, const StoredFacts& facts);
void mark_deleted(db::Database& db, const std::string& upload_id);

// Uploads whose join a stop cut off, with the number of parts it was joining
// (unknown for joins begun before that number was kept).
struct InterruptedJoin {
  std::string upload_id;
  std::optional<int64_t> parts;
};
std::vector<InterruptedJoin> interrupted_joins(db::Database& db);

// A session's supplementary files are its files that are neither audio nor
// video (by the type the client declared, as the client counts them); it
// holds at most five.
inline constexpr int64_t kMaxSupplementaryFiles = 5;
bool is_supplementary(const std::string& mime_type);
// Its stored ones.
int64_t supplementary_files_of(db::Database& db, const std::string& session_id);
// Uploads that never completed and were created before `cutoff_iso`.
std::vector<std::string> abandoned_uploads(db::Database& db, const std::string& cutoff_iso);

}  // namespace talvane::uploads
