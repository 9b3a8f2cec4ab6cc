#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace talvane::screen_capture {

// Standard alphabet with "=" padding.
std::string base64_encode(std::span<const uint8_t> bytes);

}  // namespace talvane::screen_capture
