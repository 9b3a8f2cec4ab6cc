#pragma once
#include <string>

#include "app_context.h"
#include "http/request.h"
#include "sessions/session_routes.h"
#include "uploads/upload_store.h"

namespace talvane::uploads {

// The live upload named by the path when the caller may do what it needs
// with its session: 404 when the caller may not even read it, 403 when it
// may only read it.
UploadRow upload_for_caller(AppContext& ctx, const http::Request& request, const std::string& id,
                            sessions::SessionNeed need);

}  // namespace talvane::uploads
