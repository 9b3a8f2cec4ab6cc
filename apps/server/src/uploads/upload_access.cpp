/*
 * Settles whether a caller may reach an upload, going by the caller's role on the session it
 * belongs to. The lookup reports a missing upload and one the caller may not see in the same
 * words, and the check for changes builds on its result.
 */
#include "uploads/upload_access.h"

#include "util/text.h"

namespace talvane::uploads {

CallerUpload upload_with_role(AppContext& ctx, const http::Request& request, const std::string& id,
                              sessions::SessionNeed need) {
  if (!is_uuid(id)) http::fail_not_found("Upload not found.");
  // Lowered first, so an id sent in capitals asks for the same row.
  auto upload = find_upload(ctx.db, ascii_lower(id));
  if (!upload) http::fail_not_found("Upload not found.");
  try {
    const auto role = sessions::session_with_role(ctx, request, upload->session_id, need).role;
    return {std::move(*upload), role};
  } catch (const http::HttpError& error) {
    // Someone without access learns nothing of the upload.
    if (error.status == 404) http::fail_not_found("Upload not found.");
    if (error.status == 403) http::fail_forbidden("You can't change this upload.");
    throw;
  }
}

UploadRow upload_to_change(AppContext& ctx, const http::Request& request, const std::string& id) {
  auto [upload, role] = upload_with_role(ctx, request, id, sessions::SessionNeed::ChangeOwn);
  if (!access::may_change_addition(role, upload.user_id == request.who().user_id))
    http::fail_forbidden("You can't change this upload.");
  return upload;
}

}  // namespace talvane::uploads
