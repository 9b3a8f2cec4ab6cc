/*
 * Serves the folder endpoints: listing, reading, creating, renaming, sharing and archiving. A
 * handler for one existing folder gets its row from folder_for_caller, stating what its action
 * needs, so the lookup and the rights check happen in one place; listing and creating go by the
 * signed-in user's id instead. The SQL for folders and grants is left to the store, while the
 * handlers add the transaction, the announcements of lost rights and the response.
 */
#include "folders/folder_routes.h"

#include "db/archiving.h"
#include "documents/rights_withdrawn.h"
#include "http/json_fields.h"
#include "sessions/session_store.h"
#include "util/text.h"

namespace talvane::folders {

using http::Access;
using http::Request;
using http::Response;

namespace {

constexpr size_t kMaxTitleLength = 50;

std::string checked_title(const std::string& raw) {
  return http::checked_title(raw, kMaxTitleLength, "The folder name");
}

Response list_folders(AppContext& ctx, Request& request) {
  nlohmann::json data = nlohmann::json::array();
  // folder_json runs two queries for a folder of the caller's own and four for one shared with
  // them, so ten own folders cost twenty on top of the list's.
  for (const auto& folder : folders_visible_to(ctx.db, request.who().user_id))
    data.push_back(folder_json(ctx.db, folder, request.who().user_id));
  return http::ok(data);
}

Response get_folder(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::View);
  nlohmann::json data = folder_json(ctx.db, folder, request.who().user_id);
  data["sessions"] = folder_sessions_json(ctx.db, folder);
  return http::ok(data);
}

// The folder's sessions with their uploads, for everyone who may open the
// folder: the session list holds only the caller's own.
Response folder_sessions(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::View);
  return http::ok_text(sessions::folder_sessions_text(ctx.db, folder.id));
}

// The server names the folder; the client's localFolderId is only its placeholder.
Response create_folder(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string title = checked_title(http::required_text(body, "title"));
  // The value is read and dropped; the id in the answer comes from insert_folder.
  http::optional_text(body, "localFolderId");
  const bool shared = http::optional_flag(body, "isShared").value_or(false);
  const std::string id = insert_folder(ctx.db, request.who().user_id, title, shared);
  // Read back from the database, so the answer carries the stored dates.
  return http::ok(folder_json(ctx.db, *find_folder(ctx.db, id), request.who().user_id), 201);
}

// Renaming and sharing belong to the owner. Stopping sharing removes every grant.
Response update(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::Manage);
  const auto body = request.json_object();
  const auto title = http::optional_text(body, "title");
  const auto shared = http::optional_flag(body, "isShared");
  // A field left out keeps its stored value: {"title": "Biology"} on a shared folder leaves it
  // shared.
  const std::string checked = title ? checked_title(*title) : folder.title;

  std::vector<std::string> revoked;
  db::Transaction transaction(ctx.db);
  update_folder(ctx.db, folder.id, checked, shared.value_or(folder.is_shared));
  // Left out and false differ: a plain rename touches no grant, while an explicit false ends them
  // even on a folder not marked shared, which can still have authors.
  if (shared && !*shared) revoked = revoke_every_grant(ctx.db, folder.id);
  transaction.commit();
  // Announced after the commit, so a rolled-back change withdraws nothing and a token stamped
  // later finds the grants already gone.
  for (const auto& user_id : revoked) documents::announce_rights_withdrawn(ctx.options.data_dir, user_id);
  if (!revoked.empty()) ctx.rights_withdrawn.raise();
  // `folder` still holds the values from before the update, so the row is read again.
  return http::ok(folder_json(ctx.db, *find_folder(ctx.db, folder.id), request.who().user_id));
}

// Archiving leaves the grants in place, so no withdrawal is announced; the access routes refuse to
// grant or revoke while the folder is archived.
Response set_archived(AppContext& ctx, Request& request, bool archived) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::Manage);
  db::set_archived(ctx.db, db::Archivable::Folder, folder.id, archived);
  return http::ok(nullptr);
}

Response archive_folder(AppContext& ctx, Request& request) { return set_archived(ctx, request, true); }
Response unarchive_folder(AppContext& ctx, Request& request) { return set_archived(ctx, request, false); }

}  // namespace

FolderRow folder_for_caller(AppContext& ctx, const Request& request, const std::string& id, FolderNeed need) {
  if (!is_uuid(id)) http::fail_not_found("Folder not found.");
  // Lower-cased before the lookup, so the case in which the id is written makes no difference.
  auto folder = find_folder(ctx.db, ascii_lower(id));
  if (!folder) http::fail_not_found("Folder not found.");
  const auto role = role_of(ctx.db, *folder, request.who().user_id);
  // The same answer as for a folder that does not exist, so a stranger cannot tell that this one
  // does. The 403 below goes to people who already have a role on it.
  if (!role) http::fail_not_found("Folder not found.");
  if (!access::allows(*role, need))
    http::fail_forbidden(*role == Role::Viewer ? "You can only look at this folder."
                                               : "Only the folder's owner can do that.");
  return *folder;
}

void add_folder_routes(http::Router& router, AppContext& ctx) {
  // The pattern "/self/folders/:folderId" also fits this path; taken as an id, "list" is no UUID
  // and would give a 404.
  router.add("GET", "/self/folders/list", Access::SignedIn, with_context(ctx, list_folders));
  router.add("POST", "/self/folders", Access::SignedIn, with_context(ctx, create_folder));
  router.add("GET", "/self/folders/:folderId", Access::SignedIn, with_context(ctx, get_folder));
  router.add("GET", "/self/folders/:folderId/sessions", Access::SignedIn, with_context(ctx, folder_sessions));
  router.add("PUT", "/self/folders/:folderId", Access::SignedIn, with_context(ctx, update));
  router.add("PUT", "/self/folders/:folderId/archive", Access::SignedIn, with_context(ctx, archive_folder));
  router.add("PUT", "/self/folders/:folderId/unarchive", Access::SignedIn, with_context(ctx, unarchive_folder));
}

}  // namespace talvane::folders
