#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "access/rights.h"
#include "db/database.h"

namespace talvane::folders {

using access::Role;

// "owner", "author" or "viewer".
const char* role_name(Role role);

struct FolderRow {
  std::string id;
  std::string owner_id;
  std::string title;
  bool is_shared = false;
  std::string created_at;
  std::string updated_at;
  db::Text archived_at;
  db::Text deleted_at;
};

std::optional<FolderRow> find_folder(db::Database& db, const std::string& id);

// The user's role on a folder: its owner, or an active grant's role.
std::optional<Role> role_of(db::Database& db, const FolderRow& folder, const std::string& user_id);

// Folders the user owns or holds a grant on, newest first.
std::vector<FolderRow> folders_visible_to(db::Database& db, const std::string& user_id);

// The `ServerFolder` record as seen by the user.
nlohmann::json folder_json(db::Database& db, const FolderRow& folder, const std::string& user_id);

// Returns the new folder's id.
std::string insert_folder(db::Database& db, const std::string& owner_id, const std::string& title, bool shared);
void update_folder(db::Database& db, const std::string& id, const std::string& title, bool shared);

// Grants. A grant once revoked can be given again.
struct Grant {
  std::string role;  // "viewer" or "author"
  bool active = false;
};
std::optional<Grant> find_grant(db::Database& db, const std::string& folder_id, const std::string& user_id);
void set_grant_role(db::Database& db, const std::string& folder_id, const std::string& user_id,
                    const std::string& role);
// Gives the grant, or gives back a revoked one with this role.
void put_grant(db::Database& db, const std::string& folder_id, const std::string& user_id, const std::string& role);
// False when the person held no active grant.
bool revoke_grant(db::Database& db, const std::string& folder_id, const std::string& user_id);
// Revokes every active grant; the people who held one.
std::vector<std::string> revoke_every_grant(db::Database& db, const std::string& folder_id);
void mark_shared(db::Database& db, const std::string& folder_id);
// The active grants of one role, as `FolderAccessGrant` records, oldest first.
nlohmann::json grants_json(db::Database& db, const std::string& folder_id, const std::string& role);

// The folder's sessions as `FolderSession` records, newest first.
nlohmann::json folder_sessions_json(db::Database& db, const FolderRow& folder);

}  // namespace talvane::folders
