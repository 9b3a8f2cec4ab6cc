#pragma once
// The scope values a plugin checks a call against: it refuses what none of the
// allow values matches and what any deny value matches.
#include <nlohmann/json.hpp>
#include <vector>

namespace talvane::framework {

struct ScopeValues {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

}  // namespace talvane::framework
