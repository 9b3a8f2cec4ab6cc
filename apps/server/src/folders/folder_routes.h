#pragma once
#include <string>

#include "app_context.h"
#include "folders/folder_store.h"
#include "http/router.h"

namespace talvane::folders {

void add_folder_routes(http::Router& router, AppContext& ctx);

using access::FolderNeed;

// The folder named by the path, when the caller's role allows what it needs:
// 404 when it does not exist or the caller has no role on it, 403 when the
// role does not allow it.
FolderRow folder_for_caller(AppContext& ctx, const http::Request& request, const std::string& id, FolderNeed need);

}  // namespace talvane::folders
