#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::auth {

// The signed-in account: read it, change its country, change its password.
void add_account_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::auth
