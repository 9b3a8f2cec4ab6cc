/*
 * Answers the signed-in order routes: each handler checks its request here and leaves the SQL to
 * the order store. An order passes through the body's fields, the caller's access to the upload,
 * the upload's state and its price before anything is written, so a refused request leaves no row.
 * A hand-in is judged by the order, then the caller's assignment, then the status, and the first
 * that fails decides the answer.
 */
#include "orders/order_routes.h"

#include "bookings/booking_store.h"
#include "http/json_fields.h"
#include "orders/order_store.h"
#include "uploads/media_facts.h"
#include "uploads/upload_access.h"
#include "util/text.h"

namespace talvane::orders {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// Gives 48 when the field is absent; the text must match exactly, so "24" or "24 hours" is
// refused.
int turnaround_hours(const nlohmann::json& body) {
  const std::string text = http::optional_text(body, "turnaroundTime").value_or("48hours");
  if (text == "24hours") return 24;
  if (text == "48hours") return 48;
  http::fail_bad_request("\"turnaroundTime\" must be \"24hours\" or \"48hours\".");
}

Response list(AppContext& ctx, Request& request) {
  nlohmann::json orders = nlohmann::json::array();
  for (const auto& order : orders_of_user(ctx.db, request.who().user_id)) orders.push_back(order_json(order));
  return http::ok(std::move(orders));
}

// With "quote": true the price is worked out and nothing is created; the
// order itself is made when the user confirms it.
Response create(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  if (http::required_text(body, "orderType") != "pro-notes")
    http::fail_bad_request("\"orderType\" must be \"pro-notes\".");
  const int hours = turnaround_hours(body);
  const bool quote_only = http::optional_flag(body, "quote").value_or(false);
  const auto upload = uploads::upload_for_caller(ctx, request, http::required_text(body, "uploadId"),
                                                 sessions::SessionNeed::OrderNotes);
  if (upload.storage_state != "stored" || !uploads::is_media_upload(upload.type, upload.mime_type))
    throw HttpError(422, "Professional notes can only be ordered for a finished recording.", "not-a-recording");
  // Must come before the price, which dereferences the duration.
  if (!upload.duration_ms)
    throw HttpError(422, "The recording's length is not known, so it cannot be priced.", "unknown-duration");

  OrderTerms terms;
  terms.user_id = request.who().user_id;
  terms.session_id = upload.session_id;
  terms.upload_id = upload.id;
  terms.turnaround_hours = hours;
  terms.price = pro_notes_price(currency_for_location(location_of(ctx.db, terms.user_id)), hours, *upload.duration_ms);
  // Answered ahead of the open-order check, so a recording that already has an open order can
  // still be quoted, while ordering it again gets 409.
  if (quote_only) return http::ok(quote_json(terms));
  if (has_open_order(ctx.db, upload.id))
    throw HttpError(409, "Professional notes are already ordered for this recording.", "order-exists");
  return http::ok(order_json(insert_pro_notes_order(ctx.db, terms)), 201);
}

// Only the note-taker assigned to the order's session hands it in.
Response mark_in_review(AppContext& ctx, Request& request) {
  const std::string& id = request.param("orderId");
  // A malformed id skips the query and ends in the same 404 as an unknown one.
  const auto order = is_uuid(id) ? find_order(ctx.db, ascii_lower(id)) : std::nullopt;
  const std::string& caller = request.who().user_id;
  const bool assigned = order && bookings::is_assigned_note_taker(ctx.db, order->session_id, caller);
  // A caller who is neither owner nor assigned gets the 404 of a missing order, so the answer
  // doesn't reveal that the order exists. The owner, who can list it anyway, gets the 403 below.
  if (!order || (!assigned && order->user_id != caller)) http::fail_not_found("Order not found.");
  if (!assigned) http::fail_forbidden("Only the note-taker assigned to this order can hand it in for review.");
  if (is_closed(order->order_status))
    throw HttpError(409, "This order is closed and cannot go to review.", "order-closed");
  set_order_status(ctx.db, order->id, "in-review");
  // Read again because `order` still holds the status and `updated_at` from before the change.
  return http::ok(order_json(*find_order(ctx.db, order->id)));
}

}  // namespace

void add_order_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/orders", Access::SignedIn, with_context(ctx, list));
  router.add("POST", "/self/orders", Access::SignedIn, with_context(ctx, create));
  router.add("PATCH", "/self/orders/:orderId/in-review", Access::SignedIn, with_context(ctx, mark_in_review));
}

}  // namespace talvane::orders
