/*
 * Answers the HTTP requests that list, add, recolour and delete an upload's bookmarks. Each
 * handler first resolves the upload for the caller with the session need that fits the action,
 * then checks the input, and only then writes through the bookmark store. Recolouring and deleting
 * both go through one lookup that also settles whether the caller may touch that bookmark. A
 * failed check leaves the handler at once, so nothing after it runs.
 */
#include "bookmarks/bookmark_routes.h"

#include <cmath>

#include "bookmarks/bookmark_store.h"
#include "http/json_fields.h"
#include "uploads/upload_access.h"
#include "util/text.h"

namespace talvane::bookmarks {

using http::Access;
using http::Request;
using http::Response;
using sessions::SessionNeed;

namespace {

// About three years: far beyond any recording, well inside a whole number.
constexpr double kMaxTimestampMs = 1e11;
// The refusal message in create_batch spells this number out, so the two change together.
constexpr size_t kMaxBatch = 10000;

// Both limits are inclusive, and fractions are rounded to the nearest millisecond: 1499.6 is kept
// as 1500. The upper limit also keeps the value within what llround can return.
int64_t checked_timestamp(const nlohmann::json& value) {
  // The type test must come first: get<double>() throws its own error on a string or null.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
      value.get<double>() > kMaxTimestampMs)
    http::fail_bad_request("A bookmark's timestamp must be a number of milliseconds from the start of the recording.");
  return std::llround(value.get<double>());
}

// The match is exact, so "Red" is refused. A new colour has to be added to the list and to the
// message.
std::string checked_color(const nlohmann::json& body) {
  const std::string color = http::required_text(body, "color");
  for (const char* known : {"red", "orange", "yellow", "green", "blue", "purple"})
    if (color == known) return color;
  http::fail_bad_request("\"color\" must be red, orange, yellow, green, blue or purple.");
}

uploads::UploadRow upload_of(AppContext& ctx, const Request& request, SessionNeed need) {
  return uploads::upload_for_caller(ctx, request, request.param("uploadId"), need);
}

// The bookmark named by the path, when the caller may change it: an owner of
// the session any bookmark, an author the ones it set.
BookmarkRow bookmark_to_change(AppContext& ctx, const Request& request) {
  // ChangeOwn is only the first gate, passed before it is known whose bookmark this is; the role
  // returned with the upload is needed for the finer check below.
  const auto [upload, role] =
      uploads::upload_with_role(ctx, request, request.param("uploadId"), SessionNeed::ChangeOwn);
  const std::string& id = request.param("bookmarkId");
  // A malformed id gets the same answer as an unknown one.
  if (!is_uuid(id)) http::fail_not_found("Bookmark not found.");
  // Looking up by upload as well keeps a bookmark of another upload from being reached through
  // this path. SQLite compares text by case, hence the lowering.
  auto bookmark = find_bookmark(ctx.db, upload.id, ascii_lower(id));
  if (!bookmark) http::fail_not_found("Bookmark not found.");
  // A bookmark with no recorded author compares unequal to every caller, so it counts as nobody's
  // own.
  if (!access::may_change_addition(role, bookmark->user_id == request.who().user_id))
    http::fail_forbidden("You can't change this bookmark.");
  return *bookmark;
}

// Starting from an explicit array makes an upload without bookmarks answer [] and not null.
nlohmann::json list_json(const std::vector<BookmarkRow>& rows) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& row : rows) list.push_back(bookmark_json(row));
  return list;
}

Response list(AppContext& ctx, Request& request) {
  const auto upload = upload_of(ctx, request, SessionNeed::Read);
  return http::ok(list_json(list_bookmarks(ctx.db, upload.id)));
}

Response create(AppContext& ctx, Request& request) {
  const auto upload = upload_of(ctx, request, SessionNeed::Add);
  const auto body = request.json_object();
  const auto timestamp = body.find("timestamp");
  // Only an absent field ends here; an explicit null goes on to checked_timestamp, which refuses
  // it as not a number.
  if (timestamp == body.end()) http::fail_bad_request("The field \"timestamp\" is required.");
  const auto word_index = http::optional_whole_number(body, "wordIndex", 0, INT32_MAX);
  const auto row = insert_bookmark(ctx.db, upload.id, request.who().user_id, checked_timestamp(*timestamp), word_index);
  return http::ok(bookmark_json(row), 201);
}

// Bookmarks taken while recording: milliseconds, like every other bookmark time.
Response create_batch(AppContext& ctx, Request& request) {
  const auto upload = upload_of(ctx, request, SessionNeed::Add);
  const auto body = request.json_object();
  const auto listed = body.find("timestamps");
  if (listed == body.end() || !listed->is_array())
    http::fail_bad_request("\"timestamps\" must be a list of milliseconds from the start of the recording.");
  if (listed->size() > kMaxBatch) http::fail_bad_request("A batch can hold at most 10000 bookmarks.");
  std::vector<int64_t> timestamps;
  // The whole list is checked before the first insert, so [1000, -5] is refused with nothing
  // stored. An empty list passes and answers with an empty array.
  for (const auto& value : *listed) timestamps.push_back(checked_timestamp(value));
  return http::ok(list_json(insert_bookmarks(ctx.db, upload.id, request.who().user_id, timestamps)), 201);
}

// The colour is checked before set_color runs, so a bad one leaves the row as it was. The answer
// comes from a second read because set_color also stamps a new update time, which the copy in hand
// lacks.
Response recolor(AppContext& ctx, Request& request) {
  const auto bookmark = bookmark_to_change(ctx, request);
  set_color(ctx.db, bookmark.id, checked_color(request.json_object()));
  return http::ok(bookmark_json(*find_bookmark(ctx.db, bookmark.upload_id, bookmark.id)));
}

Response remove(AppContext& ctx, Request& request) {
  // The lookup comes first, so deleting the same bookmark twice answers not found the second time.
  delete_bookmark(ctx.db, bookmark_to_change(ctx, request).id);
  return http::ok(nullptr);
}

}  // namespace

// The handlers that write read request.who(), so their routes need a signed-in caller. "batch"
// sits where a bookmark id would, which is unambiguous as long as POST has no :bookmarkId route.
void add_bookmark_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/uploads/:uploadId/bookmarks", Access::SignedIn, with_context(ctx, list));
  router.add("POST", "/self/uploads/:uploadId/bookmarks", Access::SignedIn, with_context(ctx, create));
  router.add("POST", "/self/uploads/:uploadId/bookmarks/batch", Access::SignedIn, with_context(ctx, create_batch));
  router.add("PUT", "/self/uploads/:uploadId/bookmarks/:bookmarkId", Access::SignedIn, with_context(ctx, recolor));
  router.add("DELETE", "/self/uploads/:uploadId/bookmarks/:bookmarkId", Access::SignedIn, with_context(ctx, remove));
}

}  // namespace talvane::bookmarks
