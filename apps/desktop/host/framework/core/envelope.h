#pragma once
// A page's call as the bootstrap script posts it: {"token", "command", "args"}.
// The text comes from a page, so nothing of its shape is taken on trust.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/core/result.h"

namespace talvane::framework {

struct Envelope {
  std::string token;
  std::string command;
  nlohmann::json args = nlohmann::json::object();
};

inline constexpr const char* kMalformedCall = "Malformed call";
// Deeper JSON than this is refused before it is parsed (nothing the app sends comes close).
inline constexpr std::size_t kMaxCallDepth = 64;

// An object with a text `token`, a text `command` and, when present and not null, an
// object `args`; anything else is refused with kMalformedCall.
Result<Envelope> parse_envelope(std::string_view message);

}  // namespace talvane::framework
