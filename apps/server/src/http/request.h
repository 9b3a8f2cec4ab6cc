#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace talvane::http {

// Who made an authenticated request: the user and the sign-in its token belongs to.
struct Caller {
  std::string user_id;
  std::string family_id;
  std::string token_hash;
};

struct Request {
  std::string method;
  std::string path;                   // already percent-decoded by libsoup
  std::vector<std::string> segments;  // the path split at "/"
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::map<std::string, std::string> params;  // filled by the router
  std::optional<Caller> caller;               // filled for authenticated routes

  std::optional<std::string> header(const std::string& lower_name) const;
  std::optional<std::string> query_value(const std::string& name) const;
  const std::string& param(const std::string& name) const;
  const Caller& who() const;

  // The body as a JSON object; a missing, malformed or non-object body is a 400.
  nlohmann::json json_object() const;
};

// Splits "/a/b/" into {"a", "b"}. The path is decoded already, so nothing
// is decoded again ("%31" stays "%31").
std::vector<std::string> split_path(const std::string& path);

}  // namespace talvane::http
