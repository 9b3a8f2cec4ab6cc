#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace talvane::http {

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::map<std::string, std::string> headers;
};

// {"status": "success", "data": data}
Response ok(nlohmann::json data, int status = 200);
// The envelope with "meta": {"pagination": pagination}.
Response ok_paged(nlohmann::json data, nlohmann::json pagination);
// A bare JSON body, for the one answer that is not in the envelope.
Response bare_json(nlohmann::json body);
Response no_content();
// {"status": "error", "message": ..., "code": ...}; code left out when empty.
Response error_response(int status, const std::string& message, const std::string& code = {});

// Thrown by handlers to answer with an error body.
struct HttpError : std::runtime_error {
  HttpError(int status, const std::string& message, std::string code = {})
      : std::runtime_error(message), status(status), code(std::move(code)) {}
  int status;
  std::string code;
};

[[noreturn]] inline void fail_bad_request(const std::string& message) { throw HttpError(400, message, "bad-request"); }
[[noreturn]] inline void fail_not_found(const std::string& message) { throw HttpError(404, message, "not-found"); }
[[noreturn]] inline void fail_forbidden(const std::string& message) { throw HttpError(403, message, "forbidden"); }

}  // namespace talvane::http
