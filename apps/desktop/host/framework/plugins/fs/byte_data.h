#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

// File contents as pages send them: a list of byte values, or Base64 text.
Result<std::string> bytes_from_json(const nlohmann::json& data);

}  // namespace talvane::framework
