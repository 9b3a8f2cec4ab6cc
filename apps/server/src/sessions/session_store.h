#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/database.h"

namespace talvane::sessions {

struct SessionRow {
  std::string id;
  std::string user_id;
  std::string title;
  db::Text folder_id;
  std::string created_at;
  std::string updated_at;
  std::string original_created_at;
  db::Text archived_at;
  db::Text deleted_at;
  bool is_shared = false;  // it lies in a shared folder
};

std::optional<SessionRow> find_session(db::Database& db, const std::string& id);

// The list record (`ServerSession`) with its uploads, as JSON text: the same
// writer as the list's.
std::string session_text(db::Database& db, const std::string& id);
// The detail record, with the detail form of its uploads and its orders.
nlohmann::json session_detail_json(db::Database& db, const SessionRow& session);

enum class Inclusion { Only, Include, Exclude };
enum class SortField { CreatedAt, Title, UpdatedAt };
enum class SortOrder { Asc, Desc };

struct ListQuery {
  int64_t per_page = 20;
  int64_t current_page = 1;
  SortField order_by = SortField::CreatedAt;
  SortOrder order = SortOrder::Desc;
  Inclusion archived = Inclusion::Include;
  Inclusion deleted = Inclusion::Exclude;
  Inclusion in_folders = Inclusion::Include;
};

struct ListPage {
  std::string sessions;  // the JSON array, as text
  nlohmann::json pagination;
};

// One page of the user's own sessions.
ListPage list_sessions(db::Database& db, const std::string& user_id, const ListQuery& query);

// Every session of a folder, whoever made it, in the list form with its
// uploads (a JSON array, as text), newest first as the folder lists them.
std::string folder_sessions_text(db::Database& db, const std::string& folder_id);

// Who owns a session of this id, deleted or not; nullopt when no session has it.
std::optional<std::string> session_owner(db::Database& db, const std::string& id);
void insert_session(db::Database& db, const std::string& id, const std::string& user_id, const std::string& title);
void update_session(db::Database& db, const std::string& id, const std::string& title, const db::Text& folder_id);

// The `Pagination` record of a page.
nlohmann::json pagination_json(int64_t total, int64_t per_page, int64_t current_page, int64_t items_on_page);

}  // namespace talvane::sessions
