#pragma once
// The content-security-policy source that allows one script file.
#include <cstdint>
#include <span>
#include <string>

namespace talvane::embed {

// "'sha256-" + Base64 (with padding) of the SHA-256 digest + "'": 53 characters.
std::string script_hash_text(std::span<const std::uint8_t> contents);

}  // namespace talvane::embed
