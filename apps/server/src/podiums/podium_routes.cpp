#include "podiums/podium_routes.h"

#include "http/json_fields.h"

namespace talvane::podiums {

using http::Access;
using http::Request;
using http::Response;

namespace {

// `PodiumActiveSession`, or null: the envelope always, never a 204.
Response active_session(AppContext& ctx, Request& request) {
  auto query = ctx.db.prepare(
      "SELECT id, name, hardware_id, status, active_session_id, active_title, recording_started_at FROM podiums "
      "WHERE active_user_id = ? AND status IN ('recording', 'paused') AND active_session_id IS NOT NULL "
      "ORDER BY recording_started_at DESC LIMIT 1");
  query.bind_all(request.who().user_id);
  if (!query.step()) return http::ok(nullptr);
  return http::ok({{"sessionId", query.text(4)},
                   {"title", http::text_or_null(query.optional_text(5))},
                   {"status", query.text(3)},
                   {"startedAt", http::text_or_null(query.optional_text(6))},
                   {"podium",
                    {{"id", query.text(0)},
                     {"name", http::text_or_null(query.optional_text(1))},
                     {"hardwareId", http::text_or_null(query.optional_text(2))}}}});
}

}  // namespace

void add_podium_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/podiums/active-session", Access::SignedIn, with_context(ctx, active_session));
}

}  // namespace talvane::podiums
