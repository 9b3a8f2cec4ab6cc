#include "sessions/session_store.h"

#include <map>

#include "http/json_fields.h"

namespace talvane::sessions {

namespace {

const char* kUploadColumns =
    "SELECT id, session_id, type, filename, mime_type, size_bytes, duration_ms, status, created_at, updated_at, "
    "deleted_at FROM uploads ";

const char* kSessionColumns =
    "SELECT s.id, s.user_id, s.title, s.folder_id, s.created_at, s.updated_at, s.original_created_at, "
    "s.archived_at, s.deleted_at, COALESCE(f.is_shared, 0) FROM sessions s LEFT JOIN folders f ON f.id = s.folder_id ";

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

nlohmann::json list_upload_json(const db::Statement& row) {
  return nlohmann::json{{"id", row.text(0)},
                        {"sessionId", row.text(1)},
                        {"type", row.text(2)},
                        {"filename", row.text(3)},
                        {"mimeType", row.text(4)},
                        {"sizeBytes", optional_number(row.optional_integer(5))},
                        {"duration", optional_number(row.optional_integer(6))},
                        {"status", row.text(7)},
                        {"createdAt", row.text(8)},
                        {"updatedAt", row.text(9)},
                        {"deletedAt", http::text_or_null(row.optional_text(10))}};
}

nlohmann::json list_json(const SessionRow& session, nlohmann::json uploads) {
  return {{"id", session.id},
          {"userId", session.user_id},
          {"title", session.title},
          {"createdAt", session.created_at},
          {"updatedAt", session.updated_at},
          {"deletedAt", http::text_or_null(session.deleted_at)},
          {"archivedAt", http::text_or_null(session.archived_at)},
          {"isShared", session.is_shared},
          {"folderId", http::text_or_null(session.folder_id)},
          {"uploads", std::move(uploads)},
          {"originalCreatedAt", session.original_created_at}};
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

const char* kListFilter =
    "WHERE s.user_id = ?1 "
    "AND (?2 = 'include' OR (?2 = 'only') = (s.archived_at IS NOT NULL)) "
    "AND (?3 = 'include' OR (?3 = 'only') = (s.deleted_at IS NOT NULL)) "
    "AND (?4 = 'include' OR (?4 = 'only') = (s.folder_id IS NOT NULL)) ";

std::string inclusion_text(Inclusion inclusion) {
  switch (inclusion) {
    case Inclusion::Only:
      return "only";
    case Inclusion::Exclude:
      return "exclude";
    case Inclusion::Include:
      break;
  }
  return "include";
}

}  // namespace

std::optional<SessionRow> find_session(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kSessionColumns) + "WHERE s.id = ? AND s.deleted_at IS NULL");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_session(query);
}

nlohmann::json session_json(db::Database& db, const SessionRow& session) {
  return list_json(session, uploads_of(db, session.id, list_upload_json));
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
  return {{"id", session.id},
          {"userId", session.user_id},
          {"title", session.title},
          {"createdAt", session.created_at},
          {"updatedAt", session.updated_at},
          {"originalCreatedAt", session.original_created_at},
          {"archivedAt", http::text_or_null(session.archived_at)},
          {"folderId", http::text_or_null(session.folder_id)},
          {"noteTakerId", nullptr},
          {"podiumHardwareId", nullptr},
          {"isShared", session.is_shared},
          {"uploads", uploads},
          {"orders", nlohmann::json::array()}};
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

ListPage list_sessions(db::Database& db, const std::string& user_id, const ListQuery& query) {
  const std::string archived = inclusion_text(query.archived);
  const std::string deleted = inclusion_text(query.deleted);
  const std::string in_folders = inclusion_text(query.in_folders);

  int64_t total = 0;
  {
    auto count = db.prepare(std::string("SELECT COUNT(*) FROM sessions s ") + kListFilter);
    count.bind_all(user_id, archived, deleted, in_folders);
    if (count.step()) total = count.integer(0);
  }

  std::vector<SessionRow> rows;
  {
    auto page = db.prepare(std::string(kSessionColumns) + kListFilter + order_clause(query.order_by, query.order) +
                           " LIMIT ?5 OFFSET ?6");
    page.bind_all(user_id, archived, deleted, in_folders, query.per_page, (query.current_page - 1) * query.per_page);
    while (page.step()) rows.push_back(read_session(page));
  }

  // The page's uploads in one query, the ids passed as one JSON parameter.
  nlohmann::json ids = nlohmann::json::array();
  for (const auto& row : rows) ids.push_back(row.id);
  std::map<std::string, nlohmann::json> uploads;
  {
    auto query = db.prepare(std::string(kUploadColumns) +
                            "WHERE session_id IN (SELECT value FROM json_each(?)) ORDER BY created_at, rowid");
    query.bind_all(ids.dump());
    while (query.step()) uploads[query.text(1)].push_back(list_upload_json(query));
  }

  ListPage result;
  result.sessions = nlohmann::json::array();
  for (const auto& row : rows) {
    auto found = uploads.find(row.id);
    result.sessions.push_back(
        list_json(row, found != uploads.end() ? std::move(found->second) : nlohmann::json::array()));
  }
  result.pagination = pagination_json(total, query.per_page, query.current_page, static_cast<int64_t>(rows.size()));
  return result;
}

}  // namespace talvane::sessions
