#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace talvane::orders {

// Every amount the server sends is in hundredths of its currency's unit, whatever
// the currency's own minor unit (yen have none, dinars a thousandth): the client
// shows every amount divided by 100.

// "30.00" as hundredths (3000). Throws std::invalid_argument for text that is not
// such an amount.
int64_t to_hundredths(std::string_view amount);

// The currency a user pays in, from the country of the account.
std::string currency_for_location(std::string_view location);

struct Price {
  std::string currency;
  int64_t unit_amount = 0;   // hundredths per hour of recording
  int64_t total_amount = 0;  // hundredths, at least the minimum order
};

inline constexpr int64_t kMinimumOrder = 50;  // hundredths

// Professional notes for a recording of `duration_ms`, delivered within
// `turnaround_hours` (24 or 48).
Price pro_notes_price(std::string_view currency, int turnaround_hours, int64_t duration_ms);

}  // namespace talvane::orders
