#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::bookmarks {

// Bookmarks of an upload: whoever may read its session lists them; whoever
// may change the session adds, colours and removes them.
void add_bookmark_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::bookmarks
