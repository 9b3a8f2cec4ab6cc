#include "sessions/upload_routes.h"

#include "sessions/session_routes.h"
#include "sessions/session_store.h"
#include "util/text.h"

namespace talvane::sessions {

using http::Access;
using http::Request;
using http::Response;

namespace {

// Nothing is stored yet: every upload answers 404 until file storage exists,
// after the same access check its URL will need.
Response presigned_url(AppContext& ctx, Request& request) {
  const std::string& id = request.param("uploadId");
  if (!is_uuid(id)) http::fail_not_found("Upload not found.");
  const auto session_id = upload_session_id(ctx.db, ascii_lower(id));
  if (!session_id) http::fail_not_found("Upload not found.");
  session_for_caller(ctx, request, *session_id, SessionNeed::Read);
  http::fail_not_found("This upload has no stored file yet.");
}

}  // namespace

void add_upload_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/uploads/:uploadId/get-presigned-url", Access::SignedIn, with_context(ctx, presigned_url));
}

}  // namespace talvane::sessions
