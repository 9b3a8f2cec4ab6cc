#pragma once
// The scope values the grants and the catalogue carry.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace talvane {

nlohmann::json path_scope_value(std::string_view path);  // {"path": path}
nlohmann::json url_scope_value(std::string_view url);    // {"url": url}

// Where the file-system plugin may write: the download, documents and desktop folders, at any depth.
std::vector<nlohmann::json> writable_folder_scope();

// Which links the opener plugin opens: mail, telephone and web addresses.
std::vector<nlohmann::json> openable_url_scope();

}  // namespace talvane
