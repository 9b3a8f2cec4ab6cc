#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::people {

// Searching the organisation's students and instructors, and inviting students.
void add_people_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::people
