#include "orders/pricing.h"

#include <stdexcept>

namespace talvane::orders {

namespace {

struct CurrencyDigits {
  const char* code;
  int digits;
};

// The currencies the price list uses, and the common ones whose minor unit is not a hundredth.
constexpr CurrencyDigits kDigits[] = {
    {"usd", 2}, {"gbp", 2}, {"cad", 2}, {"eur", 2}, {"aud", 2}, {"jpy", 0}, {"krw", 0},
    {"isk", 0}, {"clp", 0}, {"bhd", 3}, {"kwd", 3}, {"omr", 3}, {"jod", 3}, {"tnd", 3},
};

struct HourlyRate {
  const char* currency;
  const char* standard;  // delivered within 48 hours
  const char* express;   // within 24 hours
};

// Per hour of recording, in each currency's major units.
constexpr HourlyRate kRates[] = {
    {"usd", "30.00", "45.00"},
    {"gbp", "24.00", "36.00"},
    {"cad", "40.00", "60.00"},
};

}  // namespace

int currency_digits(std::string_view currency) {
  for (const auto& entry : kDigits)
    if (currency == entry.code) return entry.digits;
  throw std::invalid_argument("unknown currency " + std::string(currency));
}

int64_t to_minor_units(std::string_view amount, std::string_view currency) {
  const int digits = currency_digits(currency);
  const auto point = amount.find('.');
  const std::string_view whole = amount.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
  auto all_digits = [](std::string_view text) {
    for (const char c : text)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (whole.empty() || whole.size() > 12 || !all_digits(whole) || !all_digits(fraction) ||
      (point != std::string_view::npos && fraction.empty()) || static_cast<int>(fraction.size()) > digits)
    throw std::invalid_argument("\"" + std::string(amount) + "\" is not an amount of " + std::string(currency));
  int64_t minor = 0;
  for (const char c : whole) minor = minor * 10 + (c - '0');
  for (int i = 0; i < digits; ++i)
    minor = minor * 10 + (i < static_cast<int>(fraction.size()) ? fraction[static_cast<size_t>(i)] - '0' : 0);
  return minor;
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
    price.unit_amount = to_minor_units(turnaround_hours <= 24 ? rate.express : rate.standard, currency);
    // Every started minor unit is charged: a part of an hour costs its share, rounded up.
    constexpr int64_t kHourMs = 3600000;
    const int64_t total = (price.unit_amount * duration_ms + kHourMs - 1) / kHourMs;
    price.total_amount = total < kMinimumOrder ? kMinimumOrder : total;
    return price;
  }
  throw std::invalid_argument("no price list in " + std::string(currency));
}

}  // namespace talvane::orders
