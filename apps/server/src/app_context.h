#pragma once
#include "auth/passwords.h"
#include "auth/sign_in_limiter.h"
#include "config/options.h"
#include "db/database.h"
#include "http/router.h"
#include "uploads/upload_events.h"

namespace talvane {

// What every group of routes works with. Handlers run on worker threads,
// several at once; `db` gives each thread its own connection.
struct AppContext {
  db::Database& db;
  const Options& options;
  auth::PasswordHasher& passwords;
  uploads::UploadEvents& upload_events;
  const http::Router& router;
  auth::SignInLimiter& sign_in_limiter;
};

using ContextHandler = http::Response (*)(AppContext&, http::Request&);

inline http::Handler with_context(AppContext& ctx, ContextHandler handler) {
  return [&ctx, handler](http::Request& request) { return handler(ctx, request); };
}

}  // namespace talvane
