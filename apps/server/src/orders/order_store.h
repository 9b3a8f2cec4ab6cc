#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "orders/pricing.h"

namespace talvane::orders {

struct OrderRow {
  std::string id;
  std::string user_id;
  std::string session_id;
  std::string upload_id;
  std::string order_type;
  std::string order_status;
  int turnaround_hours = 48;
  int64_t unit_amount = 0;
  int64_t total_amount = 0;
  std::string currency;
  std::string created_at;
  std::string updated_at;
};

// An order before it exists: what a quote shows and what confirming creates.
struct OrderTerms {
  std::string user_id;
  std::string session_id;
  std::string upload_id;
  int turnaround_hours = 48;
  Price price;
};

// The `ProNotesOrder` record.
nlohmann::json order_json(const OrderRow& order);
// The same record for a quote: nothing is stored, so it has no id.
nlohmann::json quote_json(const OrderTerms& terms);
// `{id, orderType, orderStatus, createdAt}` of a session's orders, oldest first.
nlohmann::json order_summaries_json(db::Database& db, const std::string& session_id);

// Statuses after which an order moves no further.
bool is_closed(const std::string& status);

OrderRow insert_pro_notes_order(db::Database& db, const OrderTerms& terms);
// Newest first.
std::vector<OrderRow> orders_of_user(db::Database& db, const std::string& user_id);
std::optional<OrderRow> find_order(db::Database& db, const std::string& id);
// An order of this upload that is not closed.
bool has_open_order(db::Database& db, const std::string& upload_id);
// The order and its note-taker's assignment move together.
void set_order_status(db::Database& db, const std::string& id, const std::string& status);

// The country of the user's account ("GB", "US", …).
std::string location_of(db::Database& db, const std::string& user_id);

}  // namespace talvane::orders
