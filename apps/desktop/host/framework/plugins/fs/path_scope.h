#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace talvane::framework {

// Whether a resolved path falls under one scope pattern such as "$DOWNLOAD/**":
// a leading folder variable is the folder's real location taken literally; in the
// rest, "**" matches anything (across folders) and "*" anything within one name.
bool path_matches(const std::string& pattern, const std::string& resolved_path);

// Allowed when an allow value's "path" matches and no deny value's does.
bool path_in_scope(const nlohmann::json& allow, const nlohmann::json& deny, const std::string& resolved_path);

}  // namespace talvane::framework
