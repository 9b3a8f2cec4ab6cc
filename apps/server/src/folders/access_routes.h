#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::folders {

// Granting, revoking and listing who may see a folder.
void add_access_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::folders
