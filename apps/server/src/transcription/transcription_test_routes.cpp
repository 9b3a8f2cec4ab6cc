/*
 * Registers a test-only POST route that turns a file already on disk into an upload row and
 * publishes the matching event. The handler checks the body, takes the owner from the session,
 * inserts the row as complete, and publishes last, so the row is written before a subscriber hears
 * of its id.
 */
#include "transcription/transcription_test_routes.h"

#include <filesystem>

#include "http/json_fields.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::transcription {

namespace {

http::Response completed_upload(AppContext& ctx, http::Request& request) {
  const auto body = request.json_object();
  uploads::CompletedUpload upload;
  upload.session_id = http::required_text(body, "sessionId");
  upload.type = http::required_text(body, "type");
  upload.mime_type = http::required_text(body, "mimeType");
  upload.path = http::required_text(body, "path");
  if (!std::filesystem::path(upload.path).is_absolute()) http::fail_bad_request("\"path\" must be absolute.");
  {
    // The braces end this query's life before the insert below runs. The owner comes from the
    // session row, not from the request body.
    auto query = ctx.db.prepare("SELECT user_id FROM sessions WHERE id = ?");
    query.bind_all(upload.session_id);
    if (!query.step()) http::fail_not_found("Session not found.");
    upload.user_id = query.text(0);
  }
  upload.upload_id = new_uuid();
  const std::string now = now_iso();
  std::error_code error;
  // The error_code overload does not throw on a missing file: the row then gets size 0 and the
  // event still goes out.
  const auto size = std::filesystem::file_size(upload.path, error);
  ctx.db
      .prepare(
          "INSERT INTO uploads (id, session_id, type, filename, mime_type, size_bytes, status, created_at, updated_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'complete', ?7, ?7)")
      .bind_all(upload.upload_id, upload.session_id, upload.type,
                std::filesystem::path(upload.path).filename().string(), upload.mime_type,
                error ? int64_t{0} : static_cast<int64_t>(size), now)
      .run();
  ctx.upload_events.publish(upload);
  return http::ok({{"id", upload.upload_id}});
}

}  // namespace

void add_transcription_test_routes(http::Router& router, AppContext& ctx) {
  router.add("POST", "/__test/uploads/completed", http::Access::TestControl, with_context(ctx, completed_upload));
}

}  // namespace talvane::transcription
