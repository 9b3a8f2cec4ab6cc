#pragma once
#include "app_context.h"
#include "http/router.h"
#include "podiums/podium_service.h"

namespace talvane::podiums {

// The podium calls: the caller's running podium recording (anyone signed
// in); the podiums of the caller's organisation, one podium, its release,
// preview and devices; and the five recording calls under /self/sessions.
// All but the first are for an organisation's instructors, on podiums of
// their own organisation (403 for others, 404 for another organisation's).
void add_podium_routes(http::Router& router, AppContext& ctx, PodiumService& service);

// Test controls: take a podium offline (and back), report a device problem,
// start a recording as another user.
void add_podium_test_routes(http::Router& router, AppContext& ctx, PodiumService& service);

}  // namespace talvane::podiums
