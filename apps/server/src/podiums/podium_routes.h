#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::podiums {

// The podium recording the caller has running, if any. The rows come from
// the podium subsystem; until it makes them, the answer is null.
void add_podium_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::podiums
