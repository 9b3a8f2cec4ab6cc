#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::slides {

// Presentations and text documents turned into the PDF the slides panel shows.
void add_slide_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::slides
