#pragma once
// Base64 with the standard alphabet and "=" padding (RFC 4648), the one form
// the host reads and writes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talvane {

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view bytes);

// Nothing unless the text is whole groups of four from the alphabet, padding only at the end.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace talvane
