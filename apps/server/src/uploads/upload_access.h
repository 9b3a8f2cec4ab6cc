#pragma once
#include <string>

#include "app_context.h"
#include "http/request.h"
#include "sessions/session_routes.h"
#include "uploads/upload_store.h"

namespace talvane::uploads {

struct CallerUpload {
  UploadRow upload;
  access::Role role;  // the caller's, on the upload's session
};

// The live upload named by the path, and the caller's role on its session,
// when that role allows what the caller needs: 404 when the caller may not
// even read it, 403 when it may only read it.
CallerUpload upload_with_role(AppContext& ctx, const http::Request& request, const std::string& id,
                              sessions::SessionNeed need);
inline UploadRow upload_for_caller(AppContext& ctx, const http::Request& request, const std::string& id,
                                   sessions::SessionNeed need) {
  return upload_with_role(ctx, request, id, need).upload;
}

// The upload, when the caller may change or delete it: an owner of its
// session any upload, an author the ones it made.
UploadRow upload_to_change(AppContext& ctx, const http::Request& request, const std::string& id);

}  // namespace talvane::uploads
