#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "auth/passwords.h"
#include "auth/sign_in_limiter.h"
#include "config/options.h"
#include "db/database.h"
#include "http/router.h"
#include "uploads/upload_events.h"

namespace talvane {

// Rights just taken away, told to whoever holds something open on the
// strength of them (the study agent's conversations), which checks again.
// Raised once the change is committed, on the thread that made it:
// listeners must return quickly.
class RightsWithdrawn {
 public:
  using Listener = std::function<void()>;

  void listen(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
  }
  void raise() const {
    std::vector<Listener> listeners;
    {
      std::lock_guard lock(mutex_);
      listeners = listeners_;
    }
    for (const auto& listener : listeners) listener();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Listener> listeners_;
};

// What every group of routes works with. Handlers run on worker threads,
// several at once; `db` gives each thread its own connection.
struct AppContext {
  db::Database& db;
  const Options& options;
  auth::PasswordHasher& passwords;
  uploads::UploadEvents& upload_events;
  const http::Router& router;
  auth::SignInLimiter& sign_in_limiter;
  RightsWithdrawn& rights_withdrawn;
};

using ContextHandler = http::Response (*)(AppContext&, http::Request&);

inline http::Handler with_context(AppContext& ctx, ContextHandler handler) {
  return [&ctx, handler](http::Request& request) { return handler(ctx, request); };
}

}  // namespace talvane
