#pragma once
#include <chrono>
#include <memory>

#include "app_context.h"
#include "http/cors.h"
#include "http/router.h"
#include "testing/test_routes.h"

namespace talvane {

// The API: opens the database, applies migrations, registers the routes and
// answers one request at a time on the main loop.
class App {
 public:
  explicit App(Options options);
  http::Response handle(http::Request& request);

 private:
  http::Response route(http::Request& request, const char*& pattern);
  // Headers, the log line: the same for answers made now or later.
  void complete(const http::Request& request, http::Response& response, const char* pattern,
                std::chrono::steady_clock::time_point started);
  // Wraps a deferred answer so it gets the same error handling and completion.
  void finish_later(const http::Request& request, http::Response& response, const char* pattern,
                    std::chrono::steady_clock::time_point started);

  Options options_;
  db::Database db_;
  auth::PasswordHasher passwords_;
  uploads::UploadEvents upload_events_;
  AppContext ctx_;
  http::CorsPolicy cors_;
  http::Router router_;
  testing::TestState test_state_;
};

}  // namespace talvane
