/*
 * Keeps the routes in a list and finds the first that fits a request's segments and method.
 * Matching leaves a pointer into that list in the request, so add every route before the first
 * match: a later one may move them.
 */
#include "http/router.h"

namespace talvane::http {

void Router::add(const std::string& method, const std::string& pattern, Access access, Handler handler,
                 RouteBody body) {
  Route route{method, pattern, {}, access, std::move(handler), std::move(body)};
  route.parts = split_path(pattern);
  for (const auto& part : route.parts) {
    if (part.empty() || part[0] != ':') fixed_segments_.insert(part);
  }
  routes_.push_back(std::move(route));
}

RouteMatch Router::match(Request& request) const {
  RouteMatch result;
  for (const auto& route : routes_) {
    if (route.parts.size() != request.segments.size()) continue;
    std::map<std::string, std::string> params;
    bool fits = true;
    for (size_t i = 0; i < route.parts.size() && fits; ++i) {
      const auto& part = route.parts[i];
      if (!part.empty() && part[0] == ':') {
        // `:id` against `42` stores id as 42.
        params[part.substr(1)] = request.segments[i];
      } else {
        fits = part == request.segments[i];
      }
    }
    if (!fits) continue;
    // The path fits under another method; keep looking, since a later route may have this one.
    if (route.method != request.method) {
      result.path_known = true;
      continue;
    }
    request.params = std::move(params);
    request.route = &route;
    result.route = &route;
    return result;
  }
  return result;
}

bool Router::is_fixed_segment(std::string_view text) const { return fixed_segments_.contains(text); }

}  // namespace talvane::http
