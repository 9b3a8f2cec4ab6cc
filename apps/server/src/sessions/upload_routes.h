#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::sessions {

// Lookups of a session's stored uploads.
void add_upload_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::sessions
