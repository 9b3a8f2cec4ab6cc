#pragma once
#include <memory>
#include <optional>
#include <string>

#include "http/body_sink.h"
#include "http/request.h"
#include "http/response.h"

namespace talvane::http {

// How to take a request whose headers are in.
struct Admission {
  // Set: the answer, sent without the handler (a refusal, a preflight); the
  // body, if any, is read and dropped.
  std::optional<Response> answer;
  size_t body_limit = 0;
  std::unique_ptr<BodySink> sink;  // set: the body streams into it
};

// What the HTTP server asks of the application.
class Service {
 public:
  virtual ~Service() = default;
  // On the main loop, once the headers are in (the head has no body).
  virtual Admission admit(Request& head) = 0;
  // On a worker thread, once the body is in.
  virtual Response handle(Request& request) = 0;
  // An answer the server itself gives (413, 503), finished as any other.
  virtual Response refuse(const Request& request, int status, const std::string& message, const std::string& code) = 0;
};

}  // namespace talvane::http
