#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::documents {

// POST /self/documents/token: a short-lived token for one collaboration document.
void add_document_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::documents
