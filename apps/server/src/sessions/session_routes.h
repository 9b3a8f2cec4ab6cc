#pragma once
#include "app_context.h"
#include "http/router.h"
#include "sessions/session_store.h"

namespace talvane::sessions {

void add_session_routes(http::Router& router, AppContext& ctx);

// What a caller wants to do with a session, from least to most.
enum class SessionNeed {
  Read,    // its owner, anyone with a role on its folder, or its assigned note-taker
  Rename,  // its owner, or an owner or author of its folder
  Manage,  // its owner, or the owner of its folder: filing and archiving
};

// The session named by the path when the caller may do what it needs:
// 404 when the caller may not even read it, 403 when it may only read it.
SessionRow session_for_caller(AppContext& ctx, const http::Request& request, const std::string& id, SessionNeed need);

}  // namespace talvane::sessions
