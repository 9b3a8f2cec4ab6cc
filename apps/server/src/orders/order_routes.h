#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::orders {

// Professional-notes orders: the caller's list, a quote or an order for a
// recording, and the assigned note-taker's hand-in for review.
void add_order_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::orders
