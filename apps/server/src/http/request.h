#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "http/body_sink.h"

namespace talvane::http {

// Who made an authenticated request: the user and the sign-in its token belongs to.
struct Caller {
  std::string user_id;
  std::string family_id;
  std::string token_hash;
};

struct Route;

struct Request {
  std::string method;
  std::string path;                   // already percent-decoded by libsoup
  std::vector<std::string> segments;  // the path split at "/"
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;                            // empty when the route streams its body
  std::string remote_address;                  // the client's IP address
  std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();  // its headers were in

  const Route* route = nullptr;               // filled by the router
  std::map<std::string, std::string> params;  // filled by the router
  std::optional<Caller> caller;               // filled for authenticated routes
  // The filled sink of a route that streams its body (see RouteBody).
  std::shared_ptr<BodySink> body_sink;

  std::optional<std::string> header(const std::string& lower_name) const;
  std::optional<std::string> query_value(const std::string& name) const;
  const std::string& param(const std::string& name) const;
  const Caller& who() const;

  // The body as a JSON object; a missing, malformed, too deeply nested or
  // non-object body is a 400.
  nlohmann::json json_object() const;

  template <typename Sink>
  Sink& sink() const {
    auto* sink = dynamic_cast<Sink*>(body_sink.get());
    if (sink == nullptr) throw std::logic_error("route has no body sink of this kind");
    return *sink;
  }
};

// The deepest nesting of arrays and objects a JSON body may have.
inline constexpr int kMaxJsonDepth = 32;

// Whether JSON text nests arrays and objects deeper than `limit` (strings are
// skipped; the text need not be valid).
bool nests_deeper_than(std::string_view json, int limit);

// Splits "/a/b/" into {"a", "b"}. The path is decoded already, so nothing
// is decoded again ("%31" stays "%31").
std::vector<std::string> split_path(const std::string& path);

}  // namespace talvane::http
