#include "context/permissions/scope_data.h"

#include <string>

namespace talvane {

nlohmann::json path_scope_value(std::string_view path) {
  nlohmann::json value = nlohmann::json::object();
  value["path"] = std::string(path);
  return value;
}

nlohmann::json url_scope_value(std::string_view url) {
  nlohmann::json value = nlohmann::json::object();
  value["url"] = std::string(url);
  return value;
}

std::vector<nlohmann::json> writable_folder_scope() {
  return {path_scope_value("$DOWNLOAD/**"), path_scope_value("$DOCUMENT/**"), path_scope_value("$DESKTOP/**")};
}

// http and https are separate values, as each pattern names one scheme.
std::vector<nlohmann::json> openable_url_scope() {
  return {url_scope_value("mailto:*"), url_scope_value("tel:*"), url_scope_value("http://*"),
          url_scope_value("https://*")};
}

}  // namespace talvane
