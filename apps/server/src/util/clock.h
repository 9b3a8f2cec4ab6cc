#pragma once
#include <cstdint>
#include <string>

namespace talvane {

// Milliseconds since the Unix epoch.
int64_t now_ms();

// "2026-12-15T19:23:38.123Z": fixed width, so texts sort as times do.
std::string iso_from_ms(int64_t ms);

inline std::string now_iso() { return iso_from_ms(now_ms()); }

}  // namespace talvane
