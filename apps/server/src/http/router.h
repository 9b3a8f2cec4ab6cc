#pragma once
#include <functional>
#include <string>
#include <vector>

#include "http/request.h"
#include "http/response.h"

namespace talvane::http {

enum class Access {
  Public,       // no token needed
  SignedIn,     // a live access token
  TokenHolder,  // an unexpired access token, even one revoked already (sign-out only)
  TestControl,  // only when the server runs with test controls
};

using Handler = std::function<Response(Request&)>;

struct Route {
  std::string method;
  std::string pattern;  // "/self/sessions/:sessionId"
  std::vector<std::string> parts;
  Access access;
  Handler handler;
};

struct RouteMatch {
  const Route* route = nullptr;
  bool path_known = false;  // some route has this path, under another method
};

class Router {
 public:
  // Routes are tried in the order added; add literal paths before their
  // parameter twins ("/self/sessions/list" before "/self/sessions/:id").
  void add(const std::string& method, const std::string& pattern, Access access, Handler handler);
  // Fills request.params when a route matches.
  RouteMatch match(Request& request) const;

 private:
  std::vector<Route> routes_;
};

}  // namespace talvane::http
