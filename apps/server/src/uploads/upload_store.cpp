/*
 * Keeps uploads and their parts in the database. An upload's storage state goes from pending to
 * joining to stored, or back to pending when a join fails; the updates for claiming and reopening
 * name the state they start from, so a late or repeated call changes no row. Part rows exist while
 * parts are being gathered and are deleted once the upload is stored or deleted. Deleting marks
 * the upload's row rather than removing it, and the lookups here skip marked rows.
 */
#include "uploads/upload_store.h"

#include "http/json_fields.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::uploads {

namespace {

nlohmann::json number_or_null(const std::optional<int64_t>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// No value is bound as SQL NULL, which keeps "unknown" apart from zero.
db::Statement& bind_number(db::Statement& statement, int index, const std::optional<int64_t>& value) {
  return value ? statement.bind(index, *value) : statement.bind(index, std::nullopt);
}

}  // namespace

std::string insert_upload(db::Database& db, const NewUpload& upload) {
  const std::string id = new_uuid();
  const std::string now = now_iso();
  auto insert = db.prepare(
      "INSERT INTO uploads (id, session_id, user_id, type, filename, mime_type, size_bytes, duration_ms, status, "
      "title, file_extension, storage_state, created_at, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'pending', ?, ?, 'pending', ?, ?)");
  // Fills placeholders 1 to 6; the rest are bound by number below. The two 'pending' literals take
  // no number, so the title is 9, not 10.
  insert.bind_all(id, upload.session_id, upload.user_id, upload.type, upload.filename, upload.mime_type);
  bind_number(insert, 7, upload.size_bytes);
  bind_number(insert, 8, upload.duration_ms);
  insert.bind(9, upload.title).bind(10, upload.file_extension).bind(11, now).bind(12, now).run();
  return id;
}

std::optional<UploadRow> find_upload(db::Database& db, const std::string& id) {
  auto query = db.prepare(
      "SELECT id, session_id, user_id, type, filename, mime_type, size_bytes, duration_ms, status, title, "
      "storage_state, created_at, updated_at, deleted_at FROM uploads WHERE id = ? AND deleted_at IS NULL");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  // Filled by position: the SELECT list, these indexes and the fields of UploadRow must stay in
  // the same order.
  return UploadRow{query.text(0),
                   query.text(1),
                   query.optional_text(2),
                   query.text(3),
                   query.text(4),
                   query.text(5),
                   query.optional_integer(6),
                   query.optional_integer(7),
                   query.text(8),
                   query.optional_text(9),
                   query.text(10),
                   query.text(11),
                   query.text(12),
                   query.optional_text(13)};
}

// The size goes out under two names with the same value. The storage state is not included;
// clients see the status instead.
nlohmann::json upload_json(const UploadRow& upload) {
  return {{"id", upload.id},
          {"sessionId", upload.session_id},
          {"type", upload.type},
          {"filename", upload.filename},
          {"title", http::text_or_null(upload.title)},
          {"mimeType", upload.mime_type},
          {"sizeBytes", number_or_null(upload.size_bytes)},
          {"fileSize", number_or_null(upload.size_bytes)},
          {"duration", number_or_null(upload.duration_ms)},
          {"status", upload.status},
          {"createdAt", upload.created_at},
          {"updatedAt", upload.updated_at},
          {"deletedAt", http::text_or_null(upload.deleted_at)}};
}

// Sending a part again replaces its row, so the size and ETag describe the latest upload of that
// number.
void save_part(db::Database& db, const std::string& upload_id, int part_number, const StoredPart& part) {
  db.prepare(
        "INSERT INTO upload_parts (upload_id, part_number, size_bytes, etag, uploaded_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (upload_id, part_number) DO UPDATE SET size_bytes = excluded.size_bytes, etag = excluded.etag, "
        "uploaded_at = excluded.uploaded_at")
      .bind_all(upload_id, part_number, part.size, part.md5, now_iso())
      .run();
}

// The map orders the parts by number, so the query needs no ORDER BY.
std::map<int, StoredPart> stored_parts(db::Database& db, const std::string& upload_id) {
  std::map<int, StoredPart> parts;
  auto query = db.prepare("SELECT part_number, size_bytes, etag FROM upload_parts WHERE upload_id = ?");
  query.bind_all(upload_id);
  while (query.step()) parts[static_cast<int>(query.integer(0))] = StoredPart{query.integer(1), query.text(2)};
  return parts;
}

// Leaves out the part being sent, since its old row will be replaced. With part 1 at 5 bytes and
// part 2 at 7, sending part 2 again counts 5, not 12. Without rows the sum is 0.
int64_t bytes_of_other_parts(db::Database& db, const std::string& upload_id, int part_number) {
  auto query =
      db.prepare("SELECT COALESCE(SUM(size_bytes), 0) FROM upload_parts WHERE upload_id = ? AND part_number <> ?");
  query.bind_all(upload_id, part_number);
  return query.step() ? query.integer(0) : 0;
}

// Test and change are one statement, so two callers can't both claim the upload. The count of
// changed rows tells whether this one did; it must be read before another statement runs on the
// connection.
bool begin_join(db::Database& db, const std::string& upload_id, int parts) {
  db.prepare(
        "UPDATE uploads SET storage_state = 'joining', joining_parts = ?, updated_at = ? WHERE id = ? "
        "AND storage_state = 'pending' AND deleted_at IS NULL")
      .bind_all(parts, now_iso(), upload_id)
      .run();
  return db.changes() == 1;
}

void reopen_join(db::Database& db, const std::string& upload_id) {
  // Limited to joining rows, so it can't turn a stored upload back into a pending one.
  db.prepare(
        "UPDATE uploads SET storage_state = 'pending', joining_parts = NULL, updated_at = ? WHERE id = ? "
        "AND storage_state = 'joining'")
      .bind_all(now_iso(), upload_id)
      .run();
}

// Makes two writes without a transaction of its own: the caller wraps it, together with what must
// be stored alongside. A duration the client sent is kept, and the measured one fills in only
// where there was none.
void mark_stored(db::Database& db, const std::string& upload_id, const StoredFacts& facts) {
  const std::string now = now_iso();
  auto update = db.prepare(
      "UPDATE uploads SET storage_state = 'stored', status = 'uploaded', joining_parts = NULL, size_bytes = ?, "
      "duration_ms = COALESCE(duration_ms, ?), media_type = ?, stored_at = ?, updated_at = ? WHERE id = ?");
  update.bind_all(facts.size_bytes);
  bind_number(update, 2, facts.duration_ms);
  update.bind(3, facts.media_type).bind(4, now).bind(5, now).bind(6, upload_id).run();
  db.prepare("DELETE FROM upload_parts WHERE upload_id = ?").bind_all(upload_id).run();
}

void mark_deleted(db::Database& db, const std::string& upload_id) {
  const std::string now = now_iso();
  db::Transaction transaction(db);
  // The test on deleted_at keeps the time of the first deletion when this is called again.
  db.prepare("UPDATE uploads SET deleted_at = ?, updated_at = ? WHERE id = ? AND deleted_at IS NULL")
      .bind_all(now, now, upload_id)
      .run();
  db.prepare("DELETE FROM upload_parts WHERE upload_id = ?").bind_all(upload_id).run();
  transaction.commit();
}

std::vector<InterruptedJoin> interrupted_joins(db::Database& db) {
  std::vector<InterruptedJoin> joins;
  auto query =
      db.prepare("SELECT id, joining_parts FROM uploads WHERE storage_state = 'joining' AND deleted_at IS NULL");
  while (query.step()) joins.push_back({query.text(0), query.optional_integer(1)});
  return joins;
}

bool is_supplementary(const std::string& mime_type) {
  // rfind with position 0 matches only at the start, so this is a prefix test: "video/mp4" is not
  // supplementary, "application/pdf" is.
  return mime_type.rfind("audio/", 0) != 0 && mime_type.rfind("video/", 0) != 0;
}

// The SQL repeats the rule of is_supplementary on the first six characters, the length of both
// prefixes. The two must change together, or the limit would count other files than it is applied
// to.
int64_t supplementary_files_of(db::Database& db, const std::string& session_id) {
  auto query = db.prepare(
      "SELECT COUNT(*) FROM uploads WHERE session_id = ? AND deleted_at IS NULL AND storage_state = 'stored' "
      "AND substr(mime_type, 1, 6) NOT IN ('audio/', 'video/')");
  query.bind_all(session_id);
  return query.step() ? query.integer(0) : 0;
}

// Joining uploads are included, so interrupted joins should be dealt with before this is called.
// Comparing as text works because ISO times of one format sort by age.
std::vector<std::string> abandoned_uploads(db::Database& db, const std::string& cutoff_iso) {
  std::vector<std::string> ids;
  auto query =
      db.prepare("SELECT id FROM uploads WHERE storage_state <> 'stored' AND deleted_at IS NULL AND created_at < ?");
  query.bind_all(cutoff_iso);
  while (query.step()) ids.push_back(query.text(0));
  return ids;
}

}  // namespace talvane::uploads
