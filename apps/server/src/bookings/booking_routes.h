#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::bookings {

// The captioner's bookings, the note-taker's jobs and the note-taker
// information of a live session (signed in, and the public lookup). Their
// paths sit under /self/sessions/, so they go in before the session routes.
void add_booking_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::bookings
