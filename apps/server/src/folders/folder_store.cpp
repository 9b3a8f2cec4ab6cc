/*
 * Keeps folders and their grants in the database and shapes them into the JSON the client gets.
 * The owner is named in the folder's own row; other people come in through folder_grants, which
 * has one row per folder and person. A grant is open while its revoked_at is null, and a revoked
 * row stays, so that a later grant can bring it back. Nothing here checks the caller's rights or
 * opens a transaction: callers do the first, and the second when several changes belong together.
 */
#include "folders/folder_store.h"

#include "http/json_fields.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::folders {

namespace {
// read_folder takes these columns by position, so a change of order here must be made there too.
// The closing space lets a WHERE clause follow.
const char* kFolderColumns =
    "SELECT f.id, f.owner_id, f.title, f.is_shared, f.created_at, f.updated_at, f.archived_at, f.deleted_at "
    "FROM folders f ";

FolderRow read_folder(const db::Statement& row) {
  return FolderRow{row.text(0), row.text(1), row.text(2),          row.integer(3) != 0,
                   row.text(4), row.text(5), row.optional_text(6), row.optional_text(7)};
}
}  // namespace

const char* role_name(Role role) {
  // With no default label, the compiler can warn when a new Role has no case here.
  switch (role) {
    case Role::Owner:
      return "owner";
    case Role::Author:
      return "author";
    case Role::Viewer:
    case Role::NoteTaker:  // never a folder's
      break;
  }
  return "viewer";
}

std::optional<FolderRow> find_folder(db::Database& db, const std::string& id) {
  // A deleted folder counts as missing, so callers have no deleted state to handle.
  auto query = db.prepare(std::string(kFolderColumns) + "WHERE f.id = ? AND f.deleted_at IS NULL");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_folder(query);
}

std::optional<Role> role_of(db::Database& db, const FolderRow& folder, const std::string& user_id) {
  // Ownership is tested first, so a grant row could not lower the owner's role.
  if (folder.owner_id == user_id) return Role::Owner;
  auto query = db.prepare("SELECT role FROM folder_grants WHERE folder_id = ? AND user_id = ? AND revoked_at IS NULL");
  query.bind_all(folder.id, user_id);
  if (!query.step()) return std::nullopt;
  // Any text other than "author" gives the lesser role.
  return query.text(0) == "author" ? Role::Author : Role::Viewer;
}

std::vector<FolderRow> folders_visible_to(db::Database& db, const std::string& user_id) {
  // EXISTS, unlike a join, cannot repeat a folder, and ?1 lets one bound value serve both places.
  // Archived folders are included. The rowid settles the order of folders with equal dates.
  auto query = db.prepare(std::string(kFolderColumns) +
                          "WHERE f.deleted_at IS NULL AND (f.owner_id = ?1 OR EXISTS (SELECT 1 FROM folder_grants g "
                          "WHERE g.folder_id = f.id AND g.user_id = ?1 AND g.revoked_at IS NULL)) "
                          "ORDER BY f.created_at DESC, f.rowid DESC");
  query.bind_all(user_id);
  std::vector<FolderRow> folders;
  while (query.step()) folders.push_back(read_folder(query));
  return folders;
}

// The result belongs to one user, since "sharedBy" and "myAccessRole" depend on who asks; it must
// not be reused for another.
nlohmann::json folder_json(db::Database& db, const FolderRow& folder, const std::string& user_id) {
  const auto role = role_of(db, folder, user_id);
  nlohmann::json authors = nlohmann::json::array();
  {
    auto query = db.prepare(
        "SELECT u.full_name FROM folder_grants g JOIN users u ON u.id = g.user_id "
        "WHERE g.folder_id = ? AND g.role = 'author' AND g.revoked_at IS NULL ORDER BY g.created_at, u.id");
    query.bind_all(folder.id);
    while (query.step()) authors.push_back({{"fullName", query.text(0)}});
  }
  int64_t viewers = 0;
  {
    // Authors are not counted: a folder with two authors and three viewers reports 3.
    auto query =
        db.prepare("SELECT COUNT(*) FROM folder_grants WHERE folder_id = ? AND role = 'viewer' AND revoked_at IS NULL");
    query.bind_all(folder.id);
    if (query.step()) viewers = query.integer(0);
  }
  // Stays null when the owner is the one asking.
  nlohmann::json shared_by = nullptr;
  if (folder.owner_id != user_id) {
    auto query = db.prepare("SELECT full_name FROM users WHERE id = ?");
    query.bind_all(folder.owner_id);
    if (query.step()) shared_by = {{"fullName", query.text(0)}};
  }
  return {{"id", folder.id},
          {"title", folder.title},
          {"createdAt", folder.created_at},
          {"updatedAt", folder.updated_at},
          {"archivedAt", http::text_or_null(folder.archived_at)},
          {"deletedAt", http::text_or_null(folder.deleted_at)},
          {"isShared", folder.is_shared},
          {"sharedBy", shared_by},
          {"authors", authors},
          {"sharedWithCount", viewers},
          {"myAccessRole", role ? nlohmann::json(role_name(*role)) : nlohmann::json(nullptr)}};
}

std::string insert_folder(db::Database& db, const std::string& owner_id, const std::string& title, bool shared) {
  const std::string id = new_uuid();
  // One reading of the clock for both dates, so a new folder's are equal.
  const std::string now = now_iso();
  db.prepare("INSERT INTO folders (id, owner_id, title, is_shared, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(id, owner_id, title, shared, now, now)
      .run();
  return id;
}

// Both fields are written each time, so a caller that changes one must pass the other's current
// value. The update date moves even when nothing else does.
void update_folder(db::Database& db, const std::string& id, const std::string& title, bool shared) {
  db.prepare("UPDATE folders SET title = ?, is_shared = ?, updated_at = ? WHERE id = ?")
      .bind_all(title, shared, now_iso(), id)
      .run();
}

// Unlike role_of, this also finds a revoked grant, with `active` false. grant_one needs the three
// answers apart: no row, a revoked one, an open one.
std::optional<Grant> find_grant(db::Database& db, const std::string& folder_id, const std::string& user_id) {
  auto query = db.prepare("SELECT role, revoked_at FROM folder_grants WHERE folder_id = ? AND user_id = ?");
  query.bind_all(folder_id, user_id);
  if (!query.step()) return std::nullopt;
  return Grant{query.text(0), query.is_null(1)};
}

// The date and revoked_at are left alone, so on a revoked grant this would change the role without
// giving access back; grant_one calls it for open grants.
void set_grant_role(db::Database& db, const std::string& folder_id, const std::string& user_id,
                    const std::string& role) {
  db.prepare("UPDATE folder_grants SET role = ? WHERE folder_id = ? AND user_id = ?")
      .bind_all(role, folder_id, user_id)
      .run();
}

// Relies on the pair of folder and person being unique. A viewer revoked last month and granted
// again as author keeps the one row, now with the role "author", today's date and no revoked_at,
// and so moves to the end of lists sorted by grant date.
void put_grant(db::Database& db, const std::string& folder_id, const std::string& user_id, const std::string& role) {
  db.prepare(
        "INSERT INTO folder_grants (folder_id, user_id, role, created_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (folder_id, user_id) DO UPDATE SET role = excluded.role, "
        "created_at = excluded.created_at, revoked_at = NULL")
      .bind_all(folder_id, user_id, role, now_iso())
      .run();
}

bool revoke_grant(db::Database& db, const std::string& folder_id, const std::string& user_id) {
  // The test for an open grant keeps the time of the first revocation when the call is repeated.
  db.prepare("UPDATE folder_grants SET revoked_at = ? WHERE folder_id = ? AND user_id = ? AND revoked_at IS NULL")
      .bind_all(now_iso(), folder_id, user_id)
      .run();
  // Counts the rows of the latest change, so no other write may come between; 0 means there was no
  // open grant.
  return db.changes() > 0;
}

std::vector<std::string> revoke_every_grant(db::Database& db, const std::string& folder_id) {
  std::vector<std::string> holders;
  // The holders are read before the update, because afterwards no open row is left to name them.
  // The caller's transaction keeps the two steps together, so the list matches what was revoked.
  auto held = db.prepare("SELECT user_id FROM folder_grants WHERE folder_id = ? AND revoked_at IS NULL");
  held.bind_all(folder_id);
  while (held.step()) holders.push_back(held.text(0));
  db.prepare("UPDATE folder_grants SET revoked_at = ? WHERE folder_id = ? AND revoked_at IS NULL")
      .bind_all(now_iso(), folder_id)
      .run();
  return holders;
}

void mark_shared(db::Database& db, const std::string& folder_id) {
  db.prepare("UPDATE folders SET is_shared = 1, updated_at = ? WHERE id = ?").bind_all(now_iso(), folder_id).run();
}

nlohmann::json grants_json(db::Database& db, const std::string& folder_id, const std::string& role) {
  nlohmann::json grants = nlohmann::json::array();
  // Missing names come out as empty text. The grants of deleted users are left out, though their
  // rows stay.
  auto query = db.prepare(
      "SELECT u.id, COALESCE(u.first_name, ''), COALESCE(u.last_name, ''), u.email, g.created_at, g.role "
      "FROM folder_grants g JOIN users u ON u.id = g.user_id "
      "WHERE g.folder_id = ? AND g.role = ? AND g.revoked_at IS NULL AND u.deleted = 0 ORDER BY g.created_at, u.id");
  query.bind_all(folder_id, role);
  while (query.step()) {
    grants.push_back({{"userId", query.text(0)},
                      {"firstName", query.text(1)},
                      {"lastName", query.text(2)},
                      {"email", query.text(3)},
                      {"createdAt", query.text(4)},
                      {"role", query.text(5)}});
  }
  return grants;
}

nlohmann::json folder_sessions_json(db::Database& db, const FolderRow& folder) {
  nlohmann::json sessions = nlohmann::json::array();
  auto query = db.prepare(
      "SELECT id, title, created_at, updated_at, original_created_at, archived_at, deleted_at FROM sessions "
      "WHERE folder_id = ? AND deleted_at IS NULL ORDER BY created_at DESC, rowid DESC");
  query.bind_all(folder.id);
  while (query.step()) {
    // The last two fields come from the folder passed in, not from the query. "deletedAt" is null
    // throughout, since the query skips deleted sessions.
    sessions.push_back({{"id", query.text(0)},
                        {"title", query.text(1)},
                        {"createdAt", query.text(2)},
                        {"updatedAt", query.text(3)},
                        {"originalCreatedAt", query.text(4)},
                        {"archivedAt", http::text_or_null(query.optional_text(5))},
                        {"deletedAt", http::text_or_null(query.optional_text(6))},
                        {"folderId", folder.id},
                        {"isShared", folder.is_shared}});
  }
  return sessions;
}

}  // namespace talvane::folders
