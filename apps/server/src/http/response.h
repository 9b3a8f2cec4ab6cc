#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace talvane::http {

struct Deferred;

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::map<std::string, std::string> headers;
  // Set when the answer comes later; the fields above are then unused.
  std::shared_ptr<Deferred> deferred;
};

// An answer that needs slow work (password hashing) which must not hold up
// the main loop: `work` runs on a worker thread and may touch nothing shared
// (no database); `finish` then makes the answer on the main loop.
struct Deferred {
  std::function<void()> work;
  std::function<Response()> finish;
};

inline Response defer(std::function<void()> work, std::function<Response()> finish) {
  Response response;
  response.deferred = std::make_shared<Deferred>(Deferred{std::move(work), std::move(finish)});
  return response;
}

// {"status": "success", "data": data}
Response ok(nlohmann::json data, int status = 200);
// The envelope with "meta": {"pagination": pagination}.
Response ok_paged(nlohmann::json data, nlohmann::json pagination);
// The same envelopes around data already written as JSON text.
Response ok_text(std::string data_json);
Response ok_paged_text(std::string data_json, const nlohmann::json& pagination);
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
