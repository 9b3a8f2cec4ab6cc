#pragma once
#include "access/rights.h"
#include "app_context.h"
#include "http/router.h"
#include "sessions/session_store.h"

namespace talvane::sessions {

void add_session_routes(http::Router& router, AppContext& ctx);

using access::SessionNeed;

struct CallerSession {
  SessionRow session;
  access::Role role;
};

// The session named by the path, and the caller's role on it, when that role
// allows what the caller needs (access/rights.h): 404 when the caller has no
// role on it, 403 when the role does not allow it.
CallerSession session_with_role(AppContext& ctx, const http::Request& request, const std::string& id, SessionNeed need);
inline SessionRow session_for_caller(AppContext& ctx, const http::Request& request, const std::string& id,
                                     SessionNeed need) {
  return session_with_role(ctx, request, id, need).session;
}

}  // namespace talvane::sessions
