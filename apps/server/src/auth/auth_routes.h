#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::auth {

// Sign-up, sign-in by password and by e-mailed link, refresh, sign-out, forgotten password.
void add_auth_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::auth
