#pragma once
#include <optional>
#include <string>
#include <vector>

#include "http/request.h"
#include "http/response.h"

namespace talvane::http {

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> allowed_origins) : allowed_(std::move(allowed_origins)) {}

  bool allows(const std::string& origin) const;
  // A request that names an origin other than the allowed ones is refused
  // whole, before any work, not only kept from reading the answer.
  bool refuses(const Request& request) const;
  bool is_preflight(const Request& request) const;
  // 204 with the allowance for an allowed origin, 403 without it otherwise.
  Response preflight(const Request& request) const;
  // Adds the allowance for an allowed origin to an ordinary answer.
  void decorate(const Request& request, Response& response) const;

 private:
  std::vector<std::string> allowed_;
};

}  // namespace talvane::http
