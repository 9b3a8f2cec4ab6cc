#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::testing {

// `PUT /__test/files/:name` streams its body into a file of the data folder;
// `GET /__test/files/:name` answers with it, ranges and all: the server's
// streamed bodies and file answers, tried with nothing else around them.
void add_test_file_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::testing
