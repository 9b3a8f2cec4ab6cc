#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace talvane::orders {

// How many digits a currency's minor unit has (ISO 4217): 2 for usd, 0 for
// jpy, 3 for kwd. Throws std::invalid_argument for a currency it does not know.
int currency_digits(std::string_view currency);

// "30.00" of `currency` in whole minor units (3000 for usd, 30 for jpy).
// Throws std::invalid_argument for text that is not such an amount.
int64_t to_minor_units(std::string_view amount, std::string_view currency);

// The currency a user pays in, from the country of the account.
std::string currency_for_location(std::string_view location);

struct Price {
  std::string currency;
  int64_t unit_amount = 0;   // minor units per hour of recording
  int64_t total_amount = 0;  // minor units, at least the minimum order
};

inline constexpr int64_t kMinimumOrder = 50;  // minor units

// Professional notes for a recording of `duration_ms`, delivered within
// `turnaround_hours` (24 or 48).
Price pro_notes_price(std::string_view currency, int turnaround_hours, int64_t duration_ms);

}  // namespace talvane::orders
