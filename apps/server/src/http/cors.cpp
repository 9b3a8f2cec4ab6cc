/*
 * Decides by the Origin header which browser origins may call the API and writes the matching
 * headers. Origins are compared as exact strings against one fixed list, so scheme, case and port
 * all count. A preflight is answered here in full, while an ordinary answer is built elsewhere and
 * then passed through decorate().
 */
#include "http/cors.h"

#include <algorithm>

namespace talvane::http {

bool CorsPolicy::allows(const std::string& origin) const {
  return std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

// A request without an Origin header is not refused.
bool CorsPolicy::refuses(const Request& request) const {
  const auto origin = request.header("origin");
  return origin && !allows(*origin);
}

bool CorsPolicy::is_preflight(const Request& request) const {
  return request.method == "OPTIONS" && request.header("origin") && request.header("access-control-request-method");
}

Response CorsPolicy::preflight(const Request& request) const {
  const auto origin = request.header("origin").value_or("");
  if (!allows(origin)) {
    Response refused = error_response(403, "This origin may not call the API.", "cors-refused");
    refused.headers["Vary"] = "Origin";
    return refused;
  }
  Response response = no_content();
  response.headers["Access-Control-Allow-Origin"] = origin;
  response.headers["Access-Control-Allow-Methods"] = "GET, POST, PUT, PATCH, DELETE";
  response.headers["Access-Control-Allow-Headers"] = "Authorization, Content-Type";
  response.headers["Access-Control-Max-Age"] = "600";
  response.headers["Vary"] = "Origin";
  return response;
}

void CorsPolicy::decorate(const Request& request, Response& response) const {
  const auto origin = request.header("origin");
  // Set before the early return, so a cache keeps answers apart by origin even when no allowance
  // was added.
  response.headers["Vary"] = "Origin";
  if (!origin || !allows(*origin)) return;
  response.headers["Access-Control-Allow-Origin"] = *origin;
  response.headers["Access-Control-Expose-Headers"] = "ETag, Content-Length";
}

}  // namespace talvane::http
