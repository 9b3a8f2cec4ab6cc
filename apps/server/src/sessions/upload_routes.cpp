#include "sessions/upload_routes.h"

#include "sessions/session_routes.h"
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
  std::string session_id;
  {
    auto query = ctx.db.prepare("SELECT session_id FROM uploads WHERE id = ? AND deleted_at IS NULL");
    query.bind_all(ascii_lower(id));
    if (!query.step()) http::fail_not_found("Upload not found.");
    session_id = query.text(0);
  }
  session_for_caller(ctx, request, session_id, SessionNeed::Read);
  http::fail_not_found("This upload has no stored file yet.");
}

}  // namespace

void add_upload_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/uploads/:uploadId/get-presigned-url", Access::SignedIn, with_context(ctx, presigned_url));
}

}  // namespace talvane::sessions
