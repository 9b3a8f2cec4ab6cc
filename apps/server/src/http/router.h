#pragma once
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "http/body_sink.h"
#include "http/request.h"
#include "http/response.h"

namespace talvane::http {

enum class Access {
  Public,       // no token needed
  SignedIn,     // a live access token
  TokenHolder,  // an unexpired access token, even one revoked already (sign-out only)
  TestControl,  // only when the server runs with test controls
};

// Handlers run on worker threads, several at once: what they share beyond the
// request and AppContext needs its own lock.
using Handler = std::function<Response(Request&)>;

inline constexpr size_t kJsonBodyLimit = 1024 * 1024;

// What a route takes as its body. By default: JSON, at most 1 MiB, and a body
// (when there is one) must come as `application/json`. A route opts out by
// passing one of the others as the last argument of Router::add:
//   RouteBody::raw(limit)              any type, held in request.body;
//   RouteBody::streamed(limit, sink)   any type, handed piece by piece to the
//                                      sink made for the request (body_sink.h),
//                                      never held whole; the handler then finds
//                                      the filled sink in request.body_sink.
// A larger `Content-Length` is refused (413) before the body is read, and a
// chunked body is cut off with a 413 once it passes the limit.
struct RouteBody {
  size_t limit = kJsonBodyLimit;
  bool json = true;
  SinkFactory sink;

  static RouteBody raw(size_t limit) { return {limit, false, {}}; }
  static RouteBody streamed(size_t limit, SinkFactory sink) { return {limit, false, std::move(sink)}; }
};

struct Route {
  std::string method;
  std::string pattern;  // "/self/sessions/:sessionId"
  std::vector<std::string> parts;
  Access access;
  Handler handler;
  RouteBody body;
};

struct RouteMatch {
  const Route* route = nullptr;
  bool path_known = false;  // some route has this path, under another method
};

class Router {
 public:
  // Routes are tried in the order added; add literal paths before their
  // parameter twins ("/self/sessions/list" before "/self/sessions/:id").
  void add(const std::string& method, const std::string& pattern, Access access, Handler handler, RouteBody body = {});
  // Fills request.route and request.params when a route matches.
  RouteMatch match(Request& request) const;
  // Whether text is a fixed part of some route's path ("list", "archive"):
  // such a text would be read as that route, never as an id.
  bool is_fixed_segment(std::string_view text) const;

 private:
  std::vector<Route> routes_;
  std::set<std::string, std::less<>> fixed_segments_;
};

}  // namespace talvane::http
