#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::uploads {

// Uploads and their stored files: creating an upload, links for its parts,
// completion, status, download links, deletion; and the storage routes the
// links point to. Cleans up uploads abandoned more than a day ago.
void add_upload_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::uploads
