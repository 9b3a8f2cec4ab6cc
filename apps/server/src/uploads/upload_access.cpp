#include "uploads/upload_access.h"

#include "util/text.h"

namespace talvane::uploads {

UploadRow upload_for_caller(AppContext& ctx, const http::Request& request, const std::string& id,
                            sessions::SessionNeed need) {
  if (!is_uuid(id)) http::fail_not_found("Upload not found.");
  auto upload = find_upload(ctx.db, ascii_lower(id));
  if (!upload) http::fail_not_found("Upload not found.");
  try {
    sessions::session_for_caller(ctx, request, upload->session_id, need);
  } catch (const http::HttpError& error) {
    // Someone without access learns nothing of the upload.
    if (error.status == 404) http::fail_not_found("Upload not found.");
    if (error.status == 403) http::fail_forbidden("You can't change this upload.");
    throw;
  }
  return *upload;
}

}  // namespace talvane::uploads
