/*
 * Keeps orders in the database and turns them into the JSON the routes answer with. Full rows are
 * all read through one column list and one reader, while terms not yet ordered have a JSON form of
 * their own. A status is plain text, and `is_closed` alone decides which ones end an order; the
 * check for an open order relies on it. A status change is written to the order and to its
 * note-taker assignments together.
 */
#include "orders/order_store.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::orders {

namespace {

// The order of these columns is what `read_order` counts on: it reads by position, so a column
// added or moved here must change there too. The trailing space lets callers append their WHERE
// clause.
const char* kColumns =
    "SELECT id, user_id, session_id, upload_id, order_type, order_status, turnaround_hours, unit_amount, "
    "total_amount, currency, created_at, updated_at FROM orders ";

OrderRow read_order(const db::Statement& row) {
  return OrderRow{row.text(0),
                  row.text(1),
                  row.text(2),
                  row.text(3),
                  row.text(4),
                  row.text(5),
                  static_cast<int>(row.integer(6)),
                  row.integer(7),
                  row.integer(8),
                  row.text(9),
                  row.text(10),
                  row.text(11)};
}

}  // namespace

nlohmann::json order_json(const OrderRow& order) {
  return {{"id", order.id},
          {"userId", order.user_id},
          {"sessionId", order.session_id},
          {"uploadId", order.upload_id},
          {"orderType", order.order_type},
          {"orderStatus", order.order_status},
          {"orderOptions", {{"turnaroundTime", order.turnaround_hours}}},
          {"unitAmount", order.unit_amount},
          {"totalAmount", order.total_amount},
          {"currency", order.currency},
          {"createdAt", order.created_at},
          {"updatedAt", order.updated_at}};
}

// Has the shape of `order_json` with a null id, the status "quote" and no timestamps, since no row
// stands behind it.
nlohmann::json quote_json(const OrderTerms& terms) {
  return {{"id", nullptr},
          {"userId", terms.user_id},
          {"sessionId", terms.session_id},
          {"uploadId", terms.upload_id},
          {"orderType", "pro-notes"},
          {"orderStatus", "quote"},
          {"orderOptions", {{"turnaroundTime", terms.turnaround_hours}}},
          {"unitAmount", terms.price.unit_amount},
          {"totalAmount", terms.price.total_amount},
          {"currency", terms.price.currency}};
}

nlohmann::json order_summaries_json(db::Database& db, const std::string& session_id) {
  nlohmann::json list = nlohmann::json::array();
  // Oldest first; `rowid` settles the order of rows that share a `created_at`.
  auto query = db.prepare(
      "SELECT id, order_type, order_status, created_at FROM orders WHERE session_id = ? ORDER BY created_at, rowid");
  query.bind_all(session_id);
  while (query.step())
    list.push_back({{"id", query.text(0)},
                    {"orderType", query.text(1)},
                    {"orderStatus", query.text(2)},
                    {"createdAt", query.text(3)}});
  return list;
}

// Any status not named here counts as open, so a new final status must be added or it will block
// further orders for its recording. `rfind` from position 0 can match only at the start:
// "task-cancelled" with any suffix is closed.
bool is_closed(const std::string& status) {
  return status == "completed" || status == "canceled" || status == "order-cancelled" ||
         status == "order-creation-failed" || status.rfind("task-cancelled", 0) == 0;
}

// Returns the row as it was written, without reading it back. One clock reading serves both
// timestamps, so they are equal until the status first changes.
OrderRow insert_pro_notes_order(db::Database& db, const OrderTerms& terms) {
  const std::string now = now_iso();
  OrderRow order{new_uuid(),
                 terms.user_id,
                 terms.session_id,
                 terms.upload_id,
                 "pro-notes",
                 "pending-task-creation",
                 terms.turnaround_hours,
                 terms.price.unit_amount,
                 terms.price.total_amount,
                 terms.price.currency,
                 now,
                 now};
  db.prepare(
        "INSERT INTO orders (id, user_id, session_id, upload_id, order_type, order_status, turnaround_hours, "
        "unit_amount, total_amount, currency, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(order.id, order.user_id, order.session_id, order.upload_id, order.order_type, order.order_status,
                order.turnaround_hours, order.unit_amount, order.total_amount, order.currency, order.created_at,
                order.updated_at)
      .run();
  return order;
}

std::vector<OrderRow> orders_of_user(db::Database& db, const std::string& user_id) {
  std::vector<OrderRow> orders;
  // Newest first, the reverse of the summaries, with ties reversed as well.
  auto query = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, rowid DESC");
  query.bind_all(user_id);
  while (query.step()) orders.push_back(read_order(query));
  return orders;
}

std::optional<OrderRow> find_order(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kColumns) + "WHERE id = ?");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_order(query);
}

// Closed orders don't count, so a recording whose earlier orders were all canceled or completed
// can be ordered again.
bool has_open_order(db::Database& db, const std::string& upload_id) {
  auto query = db.prepare("SELECT order_status FROM orders WHERE upload_id = ?");
  query.bind_all(upload_id);
  while (query.step())
    if (!is_closed(query.text(0))) return true;
  return false;
}

// Both tables carry the status, so one transaction changes them with the same timestamp; without
// it a failure between the updates could leave them disagreeing. An order with no assignment
// simply matches no row in the second update.
void set_order_status(db::Database& db, const std::string& id, const std::string& status) {
  const std::string now = now_iso();
  db::Transaction transaction(db);
  db.prepare("UPDATE orders SET order_status = ?, updated_at = ? WHERE id = ?").bind_all(status, now, id).run();
  db.prepare("UPDATE note_taker_assignments SET order_status = ?, updated_at = ? WHERE order_id = ?")
      .bind_all(status, now, id)
      .run();
  transaction.commit();
}

// An unknown user gives an empty string, the same as a stored empty location, so callers can't
// tell the two apart.
std::string location_of(db::Database& db, const std::string& user_id) {
  auto query = db.prepare("SELECT location FROM users WHERE id = ?");
  query.bind_all(user_id);
  return query.step() ? query.text(0) : std::string();
}

}  // namespace talvane::orders
