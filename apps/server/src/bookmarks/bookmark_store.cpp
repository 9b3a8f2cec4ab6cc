/*
 * Keeps bookmarks in the bookmarks table and turns rows into records and JSON. Reads share one
 * column list and one row reader, while a batch insert repeats the single insert inside a
 * transaction. Access is not checked here, and recolouring and deleting go by bookmark id alone,
 * so callers first find the bookmark under its upload.
 */
#include "bookmarks/bookmark_store.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::bookmarks {

namespace {

// read_bookmark picks these columns by position, so both change together. The trailing space lets
// a WHERE clause be appended.
const char* kColumns =
    "SELECT id, upload_id, timestamp_ms, word_index, color, created_at, updated_at, user_id FROM bookmarks ";

BookmarkRow read_bookmark(const db::Statement& row) {
  return BookmarkRow{row.text(0), row.text(1), row.integer(2), row.optional_integer(3),
                     row.text(4), row.text(5), row.text(6),    row.optional_text(7)};
}

}  // namespace

BookmarkRow insert_bookmark(db::Database& db, const std::string& upload_id, const std::string& user_id,
                            int64_t timestamp_ms, std::optional<int64_t> word_index) {
  // Fields are filled in the struct's declaration order. The update time is copied from the
  // creation time afterwards, as a second clock reading could differ.
  BookmarkRow row{new_uuid(), upload_id, timestamp_ms, word_index, "blue", now_iso(), {}, user_id};
  row.updated_at = row.created_at;
  auto insert = db.prepare(
      "INSERT INTO bookmarks (id, upload_id, user_id, timestamp_ms, word_index, color, created_at, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  // The first four placeholders follow the INSERT's column order, in which the user comes third,
  // not the struct's order.
  insert.bind_all(row.id, row.upload_id, user_id, row.timestamp_ms);
  // This tests presence, not value: word 0 is stored as 0, and only a missing index becomes NULL.
  if (word_index)
    insert.bind(5, *word_index);
  else
    insert.bind(5, std::nullopt);
  insert.bind(6, row.color).bind(7, row.created_at).bind(8, row.updated_at).run();
  return row;
}

// The author's id is left out of the record. A missing word index is sent as an explicit null.
nlohmann::json bookmark_json(const BookmarkRow& bookmark) {
  return {{"id", bookmark.id},
          {"uploadId", bookmark.upload_id},
          {"timestamp", bookmark.timestamp_ms},
          {"wordIndex", bookmark.word_index ? nlohmann::json(*bookmark.word_index) : nlohmann::json(nullptr)},
          {"color", bookmark.color},
          {"createdAt", bookmark.created_at},
          {"updatedAt", bookmark.updated_at}};
}

std::vector<BookmarkRow> list_bookmarks(db::Database& db, const std::string& upload_id) {
  std::vector<BookmarkRow> rows;
  // Bookmarks at the same millisecond fall back to creation time and then rowid, so the order
  // stays the same between calls.
  auto query = db.prepare(std::string(kColumns) + "WHERE upload_id = ? ORDER BY timestamp_ms, created_at, rowid");
  query.bind_all(upload_id);
  while (query.step()) rows.push_back(read_bookmark(query));
  return rows;
}

std::vector<BookmarkRow> insert_bookmarks(db::Database& db, const std::string& upload_id, const std::string& user_id,
                                          const std::vector<int64_t>& timestamps_ms) {
  std::vector<BookmarkRow> rows;
  // If an insert throws, the transaction is destroyed uncommitted and its rows are undone.
  // Transactions cannot nest, so the caller must not hold one already. The rows come back in the
  // order given, not in time order.
  db::Transaction transaction(db);
  for (const int64_t timestamp : timestamps_ms) rows.push_back(insert_bookmark(db, upload_id, user_id, timestamp, {}));
  transaction.commit();
  return rows;
}

std::optional<BookmarkRow> find_bookmark(db::Database& db, const std::string& upload_id, const std::string& id) {
  auto query = db.prepare(std::string(kColumns) + "WHERE id = ? AND upload_id = ?");
  query.bind_all(id, upload_id);
  // An id that exists under another upload ends here too.
  if (!query.step()) return std::nullopt;
  return read_bookmark(query);
}

// The colour is stored as given, so the caller checks it. An unknown id changes nothing and raises
// no error.
void set_color(db::Database& db, const std::string& id, const std::string& color) {
  db.prepare("UPDATE bookmarks SET color = ?, updated_at = ? WHERE id = ?").bind_all(color, now_iso(), id).run();
}

void delete_bookmark(db::Database& db, const std::string& id) {
  db.prepare("DELETE FROM bookmarks WHERE id = ?").bind_all(id).run();
}

}  // namespace talvane::bookmarks
