#include "http/router.h"

namespace talvane::http {

void Router::add(const std::string& method, const std::string& pattern, Access access, Handler handler) {
  Route route{method, pattern, {}, access, std::move(handler)};
  route.parts = split_path(pattern);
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
        params[part.substr(1)] = request.segments[i];
      } else {
        fits = part == request.segments[i];
      }
    }
    if (!fits) continue;
    if (route.method != request.method) {
      result.path_known = true;
      continue;
    }
    request.params = std::move(params);
    result.route = &route;
    return result;
  }
  return result;
}

}  // namespace talvane::http
