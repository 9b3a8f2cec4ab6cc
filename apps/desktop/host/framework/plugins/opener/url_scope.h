#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace talvane::framework {

// The URL in its normal written form (scheme in lower case), or nothing when it is
// not an absolute URL.
std::optional<std::string> normalise_url(const std::string& text);

// "*" in a scope pattern matches any run of characters; everything else itself.
bool url_matches(const std::string& pattern, const std::string& url);

// Allowed when an allow value's "url" matches and no deny value's does.
bool url_in_scope(const nlohmann::json& allow, const nlohmann::json& deny, const std::string& url);

}  // namespace talvane::framework
