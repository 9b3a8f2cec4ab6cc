/*
 * Prices professional notes from a table of decimal hourly rates, doing the arithmetic in integer
 * hundredths so that no amount passes through floating point. The currency chosen from the
 * account's country selects a row of the table, the turnaround selects one of its two rates, and
 * the recording's length scales it. Nothing here keeps state.
 */
#include "orders/pricing.h"

#include <stdexcept>

namespace talvane::orders {

namespace {

struct HourlyRate {
  const char* currency;
  const char* standard;  // delivered within 48 hours
  const char* express;   // within 24 hours
};

// Per hour of recording, in each currency's unit.
constexpr HourlyRate kRates[] = {
    {"usd", "30.00", "45.00"},
    {"gbp", "24.00", "36.00"},
    {"cad", "40.00", "60.00"},
};

}  // namespace

// Appends the fraction to the whole part digit by digit, with zeros for missing places: "24.5"
// goes 2, 24, 245, 2450. Twelve whole digits at most keep the result far inside int64_t.
int64_t to_hundredths(std::string_view amount) {
  constexpr int digits = 2;
  const auto point = amount.find('.');
  const std::string_view whole = amount.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
  auto all_digits = [](std::string_view text) {
    for (const char c : text)
      if (c < '0' || c > '9') return false;
    return true;
  };
  // Signs, spaces, a bare ".50" and a trailing point as in "30." are all refused.
  if (whole.empty() || whole.size() > 12 || !all_digits(whole) || !all_digits(fraction) ||
      (point != std::string_view::npos && fraction.empty()) || static_cast<int>(fraction.size()) > digits)
    throw std::invalid_argument("\"" + std::string(amount) + "\" is not an amount");
  int64_t hundredths = 0;
  for (const char c : whole) hundredths = hundredths * 10 + (c - '0');
  for (int i = 0; i < digits; ++i)
    hundredths = hundredths * 10 + (i < static_cast<int>(fraction.size()) ? fraction[static_cast<size_t>(i)] - '0' : 0);
  return hundredths;
}

std::string currency_for_location(std::string_view location) {
  if (location == "GB") return "gbp";
  if (location == "CA") return "cad";
  return "usd";
}

Price pro_notes_price(std::string_view currency, int turnaround_hours, int64_t duration_ms) {
  for (const auto& rate : kRates) {
    if (currency != rate.currency) continue;
    Price price;
    price.currency = rate.currency;
    price.unit_amount = to_hundredths(turnaround_hours <= 24 ? rate.express : rate.standard);
    // Every started hundredth is charged: a part of an hour costs its share, rounded up.
    constexpr int64_t kHourMs = 3600000;
    // Adding one less than the divisor rounds up: 3000 an hour for 5400001 ms gives 4501, not
    // 4500.
    const int64_t total = (price.unit_amount * duration_ms + kHourMs - 1) / kHourMs;
    price.total_amount = total < kMinimumOrder ? kMinimumOrder : total;
    return price;
  }
  throw std::invalid_argument("no price list in " + std::string(currency));
}

}  // namespace talvane::orders
