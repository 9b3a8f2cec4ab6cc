#include "sessions/session_store.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "bookings/booking_store.h"
#include "http/json_fields.h"
#include "http/json_text.h"
#include "orders/order_store.h"
#include "podiums/podium_store.h"
#include "transcription/transcription_store.h"
#include "util/clock.h"

namespace talvane::sessions {

namespace {

// Literals as views: appended without measuring them first.
using namespace std::string_view_literals;

const char* kUploadColumns =
    "SELECT id, session_id, type, filename, mime_type, size_bytes, duration_ms, status, created_at, updated_at, "
    "deleted_at FROM uploads ";

// The folder is looked up for the rows answered only, not for those an
// offset skips.
const char* kSessionColumns =
    "SELECT s.id, s.user_id, s.title, s.folder_id, s.created_at, s.updated_at, s.original_created_at, "
    "s.archived_at, s.deleted_at, COALESCE((SELECT f.is_shared FROM folders f WHERE f.id = s.folder_id), 0) "
    "FROM sessions s ";

SessionRow read_session(const db::Statement& row) {
  return SessionRow{row.text(0), row.text(1), row.text(2),          row.optional_text(3), row.text(4),
                    row.text(5), row.text(6), row.optional_text(7), row.optional_text(8), row.integer(9) != 0};
}

nlohmann::json optional_number(const std::optional<int64_t>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

template <typename Fill>
nlohmann::json uploads_of(db::Database& db, const std::string& session_id, Fill fill) {
  nlohmann::json uploads = nlohmann::json::array();
  auto query = db.prepare(std::string(kUploadColumns) + "WHERE session_id = ? ORDER BY created_at, rowid");
  query.bind_all(session_id);
  while (query.step()) uploads.push_back(fill(query));
  return uploads;
}

// Both the ordering and the filters are chosen from fixed texts; no request
// value ever becomes SQL.
const char* order_clause(SortField field, SortOrder order) {
  const bool asc = order == SortOrder::Asc;
  switch (field) {
    case SortField::Title:
      return asc ? "ORDER BY s.title COLLATE NOCASE ASC, s.rowid ASC"
                 : "ORDER BY s.title COLLATE NOCASE DESC, s.rowid DESC";
    case SortField::UpdatedAt:
      return asc ? "ORDER BY s.updated_at ASC, s.rowid ASC" : "ORDER BY s.updated_at DESC, s.rowid DESC";
    case SortField::CreatedAt:
      break;
  }
  return asc ? "ORDER BY s.created_at ASC, s.rowid ASC" : "ORDER BY s.created_at DESC, s.rowid DESC";
}

// Each filter is written out as its own condition, so that the count and
// the offset are walked on the indexes of the user's sessions by state
// (migrations 0013 and 0017) rather than row by row.
void add_condition(std::string& sql, Inclusion inclusion, const char* column) {
  if (inclusion == Inclusion::Include) return;
  sql += "AND s.";
  sql += column;
  sql += inclusion == Inclusion::Only ? " IS NOT NULL " : " IS NULL ";
}

std::string list_filter(const ListQuery& query) {
  std::string sql = "WHERE s.user_id = ?1 ";
  add_condition(sql, query.deleted, "deleted_at");
  add_condition(sql, query.archived, "archived_at");
  add_condition(sql, query.in_folders, "folder_id");
  return sql;
}

}  // namespace

std::optional<SessionRow> find_session(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kSessionColumns) + "WHERE s.id = ? AND s.deleted_at IS NULL");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_session(query);
}

nlohmann::json session_detail_json(db::Database& db, const SessionRow& session) {
  auto uploads = uploads_of(db, session.id, [](const db::Statement& row) {
    const auto size = row.optional_integer(5);
    return nlohmann::json{{"id", row.text(0)},
                          {"type", row.text(2)},
                          {"title", row.text(3)},
                          {"mimeType", row.text(4)},
                          {"fileSize", optional_number(size)},
                          {"sizeBytes", optional_number(size)},
                          {"duration", optional_number(row.optional_integer(6))},
                          {"status", row.text(7)},
                          {"createdAt", row.text(8)},
                          {"deletedAt", http::text_or_null(row.optional_text(10))}};
  });
  for (auto& upload : uploads) transcription::add_transcript_fields(db, upload["id"].get<std::string>(), upload);
  nlohmann::json detail = {{"id", session.id},
                           {"userId", session.user_id},
                           {"title", session.title},
                           {"createdAt", session.created_at},
                           {"updatedAt", session.updated_at},
                           {"originalCreatedAt", session.original_created_at},
                           {"archivedAt", http::text_or_null(session.archived_at)},
                           {"folderId", http::text_or_null(session.folder_id)},
                           {"noteTakerId", http::text_or_null(bookings::note_taker_of(db, session.id))},
                           {"podiumHardwareId", nullptr},
                           {"isShared", session.is_shared},
                           {"uploads", uploads},
                           {"orders", orders::order_summaries_json(db, session.id)}};
  podiums::add_podium_fields(db, session.id, detail);
  return detail;
}

nlohmann::json pagination_json(int64_t total, int64_t per_page, int64_t current_page, int64_t items_on_page) {
  const int64_t last_page = total == 0 ? 1 : (total + per_page - 1) / per_page;
  const int64_t offset = (current_page - 1) * per_page;
  return {{"total", total},
          {"perPage", per_page},
          {"currentPage", current_page},
          {"lastPage", last_page},
          {"from", items_on_page > 0 ? offset + 1 : 0},
          {"to", items_on_page > 0 ? offset + items_on_page : 0},
          {"prevPage", current_page > 1 ? nlohmann::json(current_page - 1) : nlohmann::json(nullptr)},
          {"nextPage", current_page < last_page ? nlohmann::json(current_page + 1) : nlohmann::json(nullptr)}};
}

namespace {

// The list form of one upload row, keys in the order the json tree sorts them.
void append_list_upload(std::string& out, const db::Statement& row) {
  out += "{\"createdAt\":"sv;
  http::append_json_string(out, row.view(8));
  out += ",\"deletedAt\":"sv;
  http::append_json_string_or_null(out, row.optional_view(10));
  out += ",\"duration\":"sv;
  http::append_json_number_or_null(out, row.optional_integer(6));
  out += ",\"filename\":"sv;
  http::append_json_string(out, row.view(3));
  out += ",\"id\":"sv;
  http::append_json_string(out, row.view(0));
  out += ",\"mimeType\":"sv;
  http::append_json_string(out, row.view(4));
  out += ",\"sessionId\":"sv;
  http::append_json_string(out, row.view(1));
  out += ",\"sizeBytes\":"sv;
  http::append_json_number_or_null(out, row.optional_integer(5));
  out += ",\"status\":"sv;
  http::append_json_string(out, row.view(7));
  out += ",\"type\":"sv;
  http::append_json_string(out, row.view(2));
  out += ",\"updatedAt\":"sv;
  http::append_json_string(out, row.view(9));
  out += '}';
}

// The list form of one session row (kSessionColumns), as list_json writes it.
// Leaves the uploads list empty and notes where it goes.
void append_list_session(std::string& out, const db::Statement& row, std::vector<size_t>& upload_places) {
  out += "{\"archivedAt\":"sv;
  http::append_json_string_or_null(out, row.optional_view(7));
  out += ",\"createdAt\":"sv;
  http::append_json_string(out, row.view(4));
  out += ",\"deletedAt\":"sv;
  http::append_json_string_or_null(out, row.optional_view(8));
  out += ",\"folderId\":"sv;
  http::append_json_string_or_null(out, row.optional_view(3));
  out += ",\"id\":"sv;
  http::append_json_string(out, row.view(0));
  out += ",\"isShared\":"sv;
  out += row.integer(9) != 0 ? "true" : "false";
  out += ",\"originalCreatedAt\":"sv;
  http::append_json_string(out, row.view(6));
  out += ",\"title\":"sv;
  http::append_json_string(out, row.view(2));
  out += ",\"updatedAt\":"sv;
  http::append_json_string(out, row.view(5));
  out += ",\"uploads\":["sv;
  upload_places.push_back(out.size());
  out += "],\"userId\":"sv;
  http::append_json_string(out, row.view(1));
  out += '}';
}

}  // namespace

namespace {

// The list form of the uploads of the sessions in `ids` (a JSON array), each
// session's joined by commas into its place of `uploads`, in the order they
// were made. One lookup per session, driven by the ids: the index hands each
// session's uploads out in that order already, which is checked rather than
// paid for with a sort; should the plan ever hand them out otherwise, they
// are read again, sorted.
void fill_uploads(db::Database& db, const std::string& ids, std::vector<std::string>& uploads) {
  const std::string columns =
      "SELECT u.id, u.session_id, u.type, u.filename, u.mime_type, u.size_bytes, u.duration_ms, u.status, "
      "u.created_at, u.updated_at, u.deleted_at, j.key, u.rowid FROM json_each(?) j "
      "JOIN uploads u ON u.session_id = j.value";
  for (const bool sorted : {false, true}) {
    auto rows = db.prepare(sorted ? columns + " ORDER BY j.key, u.created_at, u.rowid" : columns);
    rows.bind_all(ids);
    bool in_order = true;
    int64_t last_session = -1;
    int64_t last_rowid = 0;
    std::string last_created;
    while (in_order && rows.step()) {
      const int64_t session = rows.integer(11);
      const int64_t rowid = rows.integer(12);
      const auto created = rows.view(8);
      std::string& text = uploads.at(static_cast<size_t>(session));
      if (!text.empty()) {
        in_order = session == last_session &&
                   std::make_pair(std::string_view(last_created), last_rowid) < std::make_pair(created, rowid);
        text += ',';
      }
      append_list_upload(text, rows);
      last_session = session;
      last_rowid = rowid;
      last_created.assign(created);
    }
    if (in_order) return;
    for (auto& text : uploads) text.clear();
  }
}

// Room left at the end of a list's text for the envelope around it, so
// that wrapping it never copies the list again.
constexpr size_t kEnvelopeRoom = 512;

// The list form of every session `sessions` yields (kSessionColumns), joined
// by commas between `open` and `close`, with their uploads: each session is
// written as its row is read, the place of its uploads marked; the uploads of
// them all (one query) go in after. `expected` is how many rows may come, to
// size the text.
std::string write_sessions(db::Database& db, db::Statement& sessions, int64_t expected, int64_t& count,
                           std::string_view open = {}, std::string_view close = {}) {
  std::string out(open);
  std::string ids = "[";
  std::vector<size_t> upload_places;
  out.reserve(1024);
  while (sessions.step()) {
    if (!upload_places.empty()) {
      out += ',';
      ids += ',';
    }
    http::append_json_string(ids, sessions.view(0));
    append_list_session(out, sessions, upload_places);
    // Grow in large steps: the first row tells the size of the rest.
    if (upload_places.size() == 1) out.reserve(out.size() * static_cast<size_t>(expected + 1) + kEnvelopeRoom);
  }
  ids += ']';
  count = static_cast<int64_t>(upload_places.size());

  std::vector<std::string> uploads(upload_places.size());
  if (count > 0) fill_uploads(db, ids, uploads);
  size_t extra = 0;
  for (const auto& text : uploads) extra += text.size();
  if (extra == 0) {
    out += close;
    return out;
  }
  std::string joined;
  joined.reserve(out.size() + extra + close.size() + kEnvelopeRoom);
  size_t from = 0;
  for (size_t i = 0; i < uploads.size(); ++i) {
    if (uploads[i].empty()) continue;
    joined.append(out, from, upload_places[i] - from);
    joined += uploads[i];
    from = upload_places[i];
  }
  joined.append(out, from, std::string::npos);
  joined += close;
  return joined;
}

}  // namespace

std::string session_text(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kSessionColumns) + "WHERE s.id = ? AND s.deleted_at IS NULL");
  query.bind_all(id);
  int64_t count = 0;
  std::string text = write_sessions(db, query, 1, count);
  if (count == 0) throw std::logic_error("no session " + id + " to write");
  return text;
}

ListPage list_sessions(db::Database& db, const std::string& user_id, const ListQuery& query) {
  const int64_t offset = (query.current_page - 1) * query.per_page;
  const std::string filter = list_filter(query);

  int64_t total = 0;
  {
    auto count = db.prepare("SELECT COUNT(*) FROM sessions s " + filter);
    count.bind_all(user_id);
    if (count.step()) total = count.integer(0);
  }
  ListPage result;
  int64_t count = 0;
  {
    auto page =
        db.prepare(kSessionColumns + filter + order_clause(query.order_by, query.order) + " LIMIT ?2 OFFSET ?3");
    page.bind_all(user_id, query.per_page, offset);
    result.sessions = write_sessions(db, page, std::min(query.per_page, total), count, "[", "]");
  }
  result.pagination = pagination_json(total, query.per_page, query.current_page, count);
  return result;
}

std::string folder_sessions_text(db::Database& db, const std::string& folder_id) {
  auto query = db.prepare(std::string(kSessionColumns) +
                          "WHERE s.folder_id = ? AND s.deleted_at IS NULL ORDER BY s.created_at DESC, s.rowid DESC");
  query.bind_all(folder_id);
  int64_t count = 0;
  return "[" + write_sessions(db, query, 16, count) + "]";
}

std::optional<std::string> session_owner(db::Database& db, const std::string& id) {
  auto query = db.prepare("SELECT user_id FROM sessions WHERE id = ?");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return query.text(0);
}

void insert_session(db::Database& db, const std::string& id, const std::string& user_id, const std::string& title) {
  const std::string now = now_iso();
  db.prepare(
        "INSERT INTO sessions (id, user_id, title, created_at, updated_at, original_created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(id, user_id, title, now, now, now)
      .run();
}

void update_session(db::Database& db, const std::string& id, const std::string& title, const db::Text& folder_id) {
  db.prepare("UPDATE sessions SET title = ?, folder_id = ?, updated_at = ? WHERE id = ?")
      .bind_all(title, folder_id, now_iso(), id)
      .run();
}

}  // namespace talvane::sessions
