#include "folders/access_routes.h"

#include "auth/users.h"
#include "folders/folder_routes.h"
#include "http/json_fields.h"
#include "util/clock.h"
#include "util/text.h"

namespace talvane::folders {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

constexpr size_t kMaxGrantsPerCall = 100;

void refuse_if_archived(const FolderRow& folder) {
  if (folder.archived_at) throw HttpError(422, "This folder is archived and cannot be shared.", "folder-archived");
}

// Owners manage everyone; collaborators (authors) manage the viewers of a shared folder.
void check_may_manage(AppContext& ctx, const Request& request, const FolderRow& folder, const std::string& role) {
  if (role_of(ctx.db, folder, request.who().user_id) == Role::Owner) return;
  if (role == "author") http::fail_forbidden("Only the folder's owner can manage its collaborators.");
  if (!folder.is_shared) http::fail_forbidden("Only the folder's owner can share it.");
}

std::string checked_role(const std::optional<std::string>& role) {
  const std::string value = role.value_or("viewer");
  if (value != "viewer" && value != "author") http::fail_bad_request("The role must be \"viewer\" or \"author\".");
  return value;
}

// One person's grant, as one of the results the client knows.
std::string grant_one(AppContext& ctx, const FolderRow& folder, const auth::UserRow& owner, const std::string& user_id,
                      const std::string& role) {
  if (!is_uuid(user_id)) return "not_found";
  const auto person = auth::find_user(ctx.db, ascii_lower(user_id));
  if (!person) return "not_found";
  if (person->id == owner.id) return "not_eligible";
  if (!owner.org_id || person->org_id != owner.org_id) return "org_mismatch";
  if (role == "author" && !person->is_instructor()) return "not_eligible";

  bool found = false;
  bool active = false;
  std::string held;
  {
    auto existing = ctx.db.prepare("SELECT role, revoked_at FROM folder_grants WHERE folder_id = ? AND user_id = ?");
    existing.bind_all(folder.id, person->id);
    found = existing.step();
    active = found && existing.is_null(1);
    if (found) held = existing.text(0);
  }

  const std::string now = now_iso();
  if (active && held == role) return "already_shared";
  // A collaborator already sees the folder; a viewer grant must not take their rights away.
  if (active && held == "author") return "already_shared";
  if (active) {
    ctx.db.prepare("UPDATE folder_grants SET role = ? WHERE folder_id = ? AND user_id = ?")
        .bind_all(role, folder.id, person->id)
        .run();
    return "granted";
  }
  ctx.db
      .prepare(
          "INSERT INTO folder_grants (folder_id, user_id, role, created_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (folder_id, user_id) DO UPDATE SET role = excluded.role, "
          "created_at = excluded.created_at, revoked_at = NULL")
      .bind_all(folder.id, person->id, role, now)
      .run();
  return found ? "regranted" : "granted";
}

Response grant_access(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), Role::Author);
  const auto body = request.json_object();
  const std::string role = checked_role(http::optional_text(body, "role"));
  check_may_manage(ctx, request, folder, role);
  refuse_if_archived(folder);
  const auto grants = body.find("grants");
  if (grants == body.end() || !grants->is_array() || grants->empty() || grants->size() > kMaxGrantsPerCall)
    http::fail_bad_request("\"grants\" must list 1 to 100 people.");
  std::vector<std::string> user_ids;
  for (const auto& grant : *grants) {
    if (!grant.is_object()) http::fail_bad_request("Each grant must be an object with a \"userId\".");
    user_ids.push_back(http::required_text(grant, "userId"));
  }

  const auto owner = auth::find_user(ctx.db, folder.owner_id);
  nlohmann::json results = nlohmann::json::array();
  bool any_viewer = false;
  db::Transaction transaction(ctx.db);
  for (const auto& user_id : user_ids) {
    const std::string result = grant_one(ctx, folder, *owner, user_id, role);
    if (role == "viewer" && (result == "granted" || result == "regranted")) any_viewer = true;
    results.push_back({{"userId", user_id}, {"result", result}});
  }
  // A folder with viewers is a shared folder.
  if (any_viewer) {
    ctx.db.prepare("UPDATE folders SET is_shared = 1, updated_at = ? WHERE id = ?")
        .bind_all(now_iso(), folder.id)
        .run();
  }
  transaction.commit();
  return http::ok({{"results", results}});
}

Response revoke_access(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), Role::Author);
  const std::string user_id = ascii_lower(request.param("userId"));
  std::optional<std::string> held;
  if (is_uuid(user_id)) {
    auto grant = ctx.db.prepare("SELECT role FROM folder_grants WHERE folder_id = ? AND user_id = ? AND revoked_at IS NULL");
    grant.bind_all(folder.id, user_id);
    if (grant.step()) held = grant.text(0);
  }
  check_may_manage(ctx, request, folder, held.value_or("viewer"));
  refuse_if_archived(folder);
  if (!held) http::fail_not_found("That person has no access to this folder.");
  ctx.db.prepare("UPDATE folder_grants SET revoked_at = ? WHERE folder_id = ? AND user_id = ? AND revoked_at IS NULL")
      .bind_all(now_iso(), folder.id, user_id)
      .run();
  return http::ok(nullptr);
}

// Owners and authors see who else has access; viewers do not.
Response list_access(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), Role::Author);
  const std::string role = checked_role(request.query_value("role"));
  nlohmann::json grants = nlohmann::json::array();
  auto query = ctx.db.prepare(
      "SELECT u.id, COALESCE(u.first_name, ''), COALESCE(u.last_name, ''), u.email, g.created_at, g.role "
      "FROM folder_grants g JOIN users u ON u.id = g.user_id "
      "WHERE g.folder_id = ? AND g.role = ? AND g.revoked_at IS NULL AND u.deleted = 0 ORDER BY g.created_at, u.id");
  query.bind_all(folder.id, role);
  while (query.step()) {
    grants.push_back({{"userId", query.text(0)},
                      {"firstName", query.text(1)},
                      {"lastName", query.text(2)},
                      {"email", query.text(3)},
                      {"createdAt", query.text(4)},
                      {"role", query.text(5)}});
  }
  return http::ok({{"grants", grants}});
}

}  // namespace

void add_access_routes(http::Router& router, AppContext& ctx) {
  router.add("POST", "/self/folders/:folderId/access", Access::SignedIn, with_context(ctx, grant_access));
  router.add("GET", "/self/folders/:folderId/access", Access::SignedIn, with_context(ctx, list_access));
  router.add("DELETE", "/self/folders/:folderId/access/:userId", Access::SignedIn, with_context(ctx, revoke_access));
}

}  // namespace talvane::folders
