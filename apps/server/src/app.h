#pragma once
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

  Options options_;
  db::Database db_;
  auth::PasswordHasher passwords_;
  AppContext ctx_;
  http::CorsPolicy cors_;
  http::Router router_;
  testing::TestState test_state_;
};

}  // namespace talvane
