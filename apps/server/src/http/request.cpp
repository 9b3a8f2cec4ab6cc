#include "http/request.h"

#include "http/response.h"

namespace talvane::http {

std::optional<std::string> Request::header(const std::string& lower_name) const {
  auto found = headers.find(lower_name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> Request::query_value(const std::string& name) const {
  auto found = query.find(name);
  if (found == query.end()) return std::nullopt;
  return found->second;
}

const std::string& Request::param(const std::string& name) const { return params.at(name); }

const Caller& Request::who() const {
  if (!caller) throw std::logic_error("route needs a signed-in caller");
  return *caller;
}

nlohmann::json Request::json_object() const {
  if (body.empty()) fail_bad_request("A JSON body is required.");
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) fail_bad_request("The body must be a JSON object.");
  return parsed;
}

std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) segments.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

}  // namespace talvane::http
