/*
 * Decides whether a call's scopes cover a resolved path: path_in_scope runs the allow and deny
 * values through path_matches, which splits off a leading folder variable and leaves the rest to
 * the wildcard matcher.
 */
#include "framework/plugins/fs/path_scope.h"

#include "framework/core/wildcard.h"
#include "framework/plugins/fs/user_folders.h"

namespace talvane::framework {
bool path_matches(const std::string& pattern, const std::string& resolved_path) {
  std::string rest = pattern;
  std::string prefix;
  if (!pattern.empty() && pattern.front() == '$') {
    auto end = pattern.find('/');
    auto folder = user_folder(pattern.substr(0, end));
    // A pattern whose folder is unknown or not set matches nothing.
    if (!folder) return false;
    prefix = *folder;
    rest = end == std::string::npos ? "" : pattern.substr(end);
  }
  if (resolved_path.compare(0, prefix.size(), prefix) != 0) return false;
  std::string_view remainder(resolved_path);
  // With "/home/u/Downloads" as the prefix, "/home/u/Downloads/a.txt" leaves "/a.txt", while
  // "/home/u/Downloads2/a.txt" leaves "2/a.txt" and is refused below.
  remainder.remove_prefix(prefix.size());
  // "$DOWNLOAD/**" reaches below the folder, never the folder itself.
  if (!prefix.empty() && (remainder.empty() || remainder.front() != '/')) return false;
  return wildcard_match(rest, remainder, '/');
}

bool path_in_scope(const nlohmann::json& allow, const nlohmann::json& deny, const std::string& resolved_path) {
  auto any_match = [&](const nlohmann::json& values) {
    // Anything but a list matches nothing, so without an allow list no path is in scope.
    if (!values.is_array()) return false;
    for (const auto& value : values)
      if (value.is_object() && value.contains("path") && value["path"].is_string() &&
          path_matches(value["path"].get<std::string>(), resolved_path))
        return true;
    return false;
  };
  return any_match(allow) && !any_match(deny);
}

}  // namespace talvane::framework
