#include "bookings/booking_routes.h"

#include "bookings/booking_store.h"
#include "sessions/session_routes.h"
#include "util/text.h"

namespace talvane::bookings {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

bool flag(const Request& request, const char* name) {
  const auto text = request.query_value(name);
  if (!text || *text == "false") return false;
  if (*text == "true") return true;
  http::fail_bad_request(std::string("\"") + name + "\" must be true or false.");
}

// Bookings are captioners' work; note-taking arrives as orders (the job list).
Response assigned_sessions(AppContext& ctx, Request& request) {
  const bool captioner = flag(request, "isCaptioner");
  flag(request, "isNotetaker");
  nlohmann::json tasks = captioner ? calendar_tasks_of(ctx.db, request.who().user_id) : nlohmann::json::array();
  return http::ok({{"calendar_tasks", std::move(tasks)}});
}

Response note_taker_sessions(AppContext& ctx, Request& request) {
  return http::ok(assignments_of(ctx.db, request.who().user_id));
}

// The booking's captioner may read it, and whoever may read the session
// recorded under the same id, when that session is the captioner's own: a
// session someone else made under a booking's id shows them nothing.
Response note_taker_info(AppContext& ctx, Request& request) {
  const std::string& id = request.param("sessionId");
  if (!is_client_id(id)) http::fail_not_found("Booking not found.");
  const auto booking = find_booking(ctx.db, id);
  if (!booking) http::fail_not_found("Booking not found.");
  if (booking->captioner_id != request.who().user_id) {
    try {
      const auto session = sessions::session_for_caller(ctx, request, id, sessions::SessionNeed::Read);
      if (session.user_id != booking->captioner_id) http::fail_not_found("Booking not found.");
    } catch (const HttpError&) {
      http::fail_not_found("Booking not found.");
    }
  }
  return http::bare_json(note_taker_info_json(*booking));
}

// Anyone with the guest link may ask; only bookings open to guests answer.
Response public_note_taker_info(AppContext& ctx, Request& request) {
  const std::string& id = request.param("sessionId");
  if (!is_client_id(id)) http::fail_not_found("Booking not found.");
  const auto booking = find_booking(ctx.db, id);
  if (!booking || !booking->open_to_guests) http::fail_not_found("Booking not found.");
  return http::bare_json(public_note_taker_info_json(*booking));
}

}  // namespace

void add_booking_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/sessions/assigned-sessions", Access::SignedIn, with_context(ctx, assigned_sessions));
  router.add("GET", "/self/sessions/list/notetaker", Access::SignedIn, with_context(ctx, note_taker_sessions));
  router.add("GET", "/self/sessions/:sessionId/notetaker-info", Access::SignedIn, with_context(ctx, note_taker_info));
  router.add("GET", "/sessions/:sessionId/notetaker-info", Access::Public, with_context(ctx, public_note_taker_info));
}

}  // namespace talvane::bookings
