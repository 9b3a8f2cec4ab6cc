#pragma once
// Path comparisons that ignore letter case (ASCII letters only).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvane::embed {

bool less_ignoring_case(std::string_view a, std::string_view b);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Two paths that would be one on a case-insensitive file system, if any.
std::optional<std::pair<std::string, std::string>> find_case_collision(std::vector<std::string> paths);

}  // namespace talvane::embed
