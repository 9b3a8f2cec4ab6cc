/*
 * Looks up values of a parsed request and reads its JSON body, whose nesting is measured on the
 * raw text before a tree is built. Optional values come back as a copy or nothing, while route
 * parameters and the caller must already be there, or the lookup throws.
 */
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
  if (nests_deeper_than(body, kMaxJsonDepth)) fail_bad_request("The JSON body is nested too deeply.");
  // With exceptions off, malformed text gives a discarded value, which becomes a 400 below.
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) fail_bad_request("The body must be a JSON object.");
  return parsed;
}

bool nests_deeper_than(std::string_view json, int limit) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      // Step over the escaped character, so the quote in `\"` does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, `[[[` stops at the third bracket.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Empty stretches are dropped, so `/a//b/` gives a and b.
    if (end > start) segments.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

}  // namespace talvane::http
