/*
 * Handles who else may use a folder: giving, listing and taking back grants. The two handlers that
 * change grants ask folder_to_manage whether the caller may deal with the role in question, then
 * refuse an archived folder, and then write. A batch of grants shares one transaction and gives a
 * result for each person, while a revoke is stored first and then announced, so that document
 * tokens already issued stop counting.
 */
#include "folders/access_routes.h"

#include "auth/users.h"
#include "documents/rights_withdrawn.h"
#include "folders/folder_routes.h"
#include "http/json_fields.h"
#include "util/text.h"

namespace talvane::folders {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

constexpr size_t kMaxGrantsPerCall = 100;

// Callers run this after the rights check, so someone without rights gets that refusal and not the
// 422.
void refuse_if_archived(const FolderRow& folder) {
  if (folder.archived_at) throw HttpError(422, "This folder is archived and cannot be shared.", "folder-archived");
}

// Owners manage everyone; collaborators (authors) manage the viewers of a
// shared folder. Granting viewers of a folder not yet shared shares it.
FolderRow folder_to_manage(AppContext& ctx, const Request& request, const std::string& grant_role) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::SeeAccess);
  // folder_for_caller has just refused anyone without a role, which is why the role is used below
  // without a test.
  const auto caller = role_of(ctx.db, folder, request.who().user_id);
  if (grant_role == "author" && !access::allows(*caller, FolderNeed::Manage))
    http::fail_forbidden("Only the folder's owner can manage its collaborators.");
  if (!access::allows(*caller, folder.is_shared ? FolderNeed::ManageViewers : FolderNeed::Manage))
    http::fail_forbidden("Only the folder's owner can share it.");
  return folder;
}

// A missing role means viewer, in a grant and in the list alike: a GET without "role" lists the
// viewers, not everyone.
std::string checked_role(const std::optional<std::string>& role) {
  const std::string value = role.value_or("viewer");
  if (value != "viewer" && value != "author") http::fail_bad_request("The role must be \"viewer\" or \"author\".");
  return value;
}

// One person's grant, as one of the results the client knows.
std::string grant_one(AppContext& ctx, const FolderRow& folder, const auth::UserRow& owner, const std::string& user_id,
                      const std::string& role) {
  // What is wrong with one person comes back as a result and not an exception, so the rest of the
  // batch still goes through.
  if (!is_uuid(user_id)) return "not_found";
  const auto person = auth::find_user(ctx.db, ascii_lower(user_id));
  if (!person) return "not_found";
  if (person->id == owner.id) return "not_eligible";
  // An owner without an organisation can share with nobody: the first test keeps two empty values
  // from passing as the same organisation.
  if (!owner.org_id || person->org_id != owner.org_id) return "org_mismatch";
  if (role == "author" && !person->is_instructor()) return "not_eligible";

  const auto grant = find_grant(ctx.db, folder.id, person->id);
  if (grant && grant->active && grant->role == role) return "already_shared";
  // A collaborator already sees the folder; a viewer grant must not take their rights away.
  if (grant && grant->active && grant->role == "author") return "already_shared";
  // Here the open grant is a viewer's and the role asked for is author. Changing the role alone
  // keeps the grant's date, which put_grant would reset.
  if (grant && grant->active) {
    set_grant_role(ctx.db, folder.id, person->id, role);
    return "granted";
  }
  put_grant(ctx.db, folder.id, person->id, role);
  // `grant` was read before the write, so it still tells a revoked row brought back from a row
  // newly made.
  return grant ? "regranted" : "granted";
}

Response grant_access(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string role = checked_role(http::optional_text(body, "role"));
  const auto folder = folder_to_manage(ctx, request, role);
  refuse_if_archived(folder);
  const auto grants = body.find("grants");
  if (grants == body.end() || !grants->is_array() || grants->empty() || grants->size() > kMaxGrantsPerCall)
    http::fail_bad_request("\"grants\" must list 1 to 100 people.");
  // The whole list is read before the transaction starts, so a malformed entry refuses the call
  // with nothing written.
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
    // The same id twice in one call gives "granted" and then "already_shared", since the second
    // lookup sees the first write.
    const std::string result = grant_one(ctx, folder, *owner, user_id, role);
    if (role == "viewer" && (result == "granted" || result == "regranted")) any_viewer = true;
    results.push_back({{"userId", user_id}, {"result", result}});
  }
  // A folder with viewers is a shared folder.
  if (any_viewer) mark_shared(ctx.db, folder.id);
  transaction.commit();
  return http::ok({{"results", results}});
}

Response revoke_access(AppContext& ctx, Request& request) {
  const auto seen = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::SeeAccess);
  const std::string user_id = ascii_lower(request.param("userId"));
  // The role the person holds decides what the caller needs: taking out an author is for the
  // owner. With no open grant the viewer's rule applies, so the rights are still checked before
  // the 404.
  std::optional<std::string> held;
  if (is_uuid(user_id)) {
    const auto grant = find_grant(ctx.db, seen.id, user_id);
    if (grant && grant->active) held = grant->role;
  }
  const auto folder = folder_to_manage(ctx, request, held.value_or("viewer"));
  refuse_if_archived(folder);
  // revoke_grant also returns false when another request revoked the grant after the lookup above.
  if (!held || !revoke_grant(ctx.db, folder.id, user_id))
    http::fail_not_found("That person has no access to this folder.");
  // Announced after the revoke is stored: the other way round, a token stamped in between could
  // still find the grant and outlast it.
  documents::announce_rights_withdrawn(ctx.options.data_dir, user_id);
  ctx.rights_withdrawn.raise();
  return http::ok(nullptr);
}

// Owners and authors see who else has access; viewers do not.
Response list_access(AppContext& ctx, Request& request) {
  const auto folder = folder_for_caller(ctx, request, request.param("folderId"), FolderNeed::SeeAccess);
  const std::string role = checked_role(request.query_value("role"));
  const nlohmann::json grants = grants_json(ctx.db, folder.id, role);
  return http::ok({{"grants", grants}});
}

}  // namespace

void add_access_routes(http::Router& router, AppContext& ctx) {
  router.add("POST", "/self/folders/:folderId/access", Access::SignedIn, with_context(ctx, grant_access));
  router.add("GET", "/self/folders/:folderId/access", Access::SignedIn, with_context(ctx, list_access));
  router.add("DELETE", "/self/folders/:folderId/access/:userId", Access::SignedIn, with_context(ctx, revoke_access));
}

}  // namespace talvane::folders
