/*
 * Builds the server's parts, registers its routes and takes each request from its head to its
 * logged answer. admit judges the head before the body is taken in, and either answers at once or
 * sets the body's limit and sink. handle then runs the route, which checks the caller and calls
 * the handler. Work that is deferred is wrapped by finish_later so that it ends the same way.
 * Whichever path an answer takes, it passes through complete, which adds the common headers and
 * writes the log line.
 */
#include "app.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "agent/agent_routes.h"
#include "auth/account_routes.h"
#include "auth/auth_routes.h"
#include "auth/outbox.h"
#include "auth/tokens.h"
#include "bookings/booking_routes.h"
#include "bookmarks/bookmark_routes.h"
#include "db/migrations.h"
#include "documents/document_routes.h"
#include "folders/access_routes.h"
#include "folders/folder_routes.h"
#include "http/request_checks.h"
#include "orders/order_routes.h"
#include "people/people_routes.h"
#include "podiums/podium_routes.h"
#include "seed/seed.h"
#include "sessions/session_routes.h"
#include "slides/slide_routes.h"
#include "uploads/upload_routes.h"
#include "util/log.h"
#include "util/text.h"
#include "writing/writing_routes.h"

namespace talvane {

namespace {

// Expired tokens, keys and old messages go once an hour (and at start).
constexpr guint kPurgeSeconds = 3600;

// Called while db_ is being initialised, so the folder and file have their modes before the
// database is given the path.
std::string database_path(const Options& options) {
  // The folder is the user's alone, made so or tightened so: the database
  // holds password hashes, the mail folder sign-in links.
  namespace fs = std::filesystem;
  // Missing parent folders are made too, but only the data folder itself has its mode set.
  fs::create_directories(options.data_dir);
  fs::permissions(options.data_dir, fs::perms::owner_all);
  const std::string path = (fs::path(options.data_dir) / "talvane.sqlite3").string();
  // SQLite gives its journal files the mode of the database file.
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the database file " + path);
  // The mode passed to open counts only for a file it creates, so one that was already there is
  // tightened here. The result is kept so that the descriptor is closed before any throw.
  const bool tightened = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  if (!tightened) throw std::runtime_error("cannot make the database file " + path + " its owner's alone");
  for (const char* journal : {"-wal", "-shm"}) {
    // Journals left by an earlier run keep their old mode unless it is set here.
    if (fs::exists(path + journal)) fs::permissions(path + journal, fs::perms::owner_read | fs::perms::owner_write);
  }
  return path;
}

// Gives nothing when the header is missing, names another scheme or ends right after "Bearer ".
// Only the scheme is lower-cased for comparing; the token is returned in its own case.
std::optional<std::string> bearer_token(const http::Request& request) {
  const auto header = request.header("authorization");
  // The scheme's name is case-insensitive.
  const std::string prefix = "bearer ";
  if (!header || header->size() <= prefix.size() || ascii_lower(header->substr(0, prefix.size())) != prefix)
    return std::nullopt;
  return header->substr(prefix.size());
}

// An explicit label wins over the route's pattern. The pointer may refer to the route's own
// string, so it must not outlive the route.
const char* label_of(const http::Request& request, const char* label) {
  if (label != nullptr) return label;
  return request.route != nullptr ? request.route->pattern.c_str() : "(no route)";
}

}  // namespace

// Members are built in the order the class declares them, not the order written here. options_
// must therefore be declared before db_ and the others that read it, and speech_ before agent_,
// which takes its recognisers.
App::App(Options options)
    : options_(std::move(options)),
      db_(database_path(options_)),
      passwords_(auth::hash_cost(options_)),
      sign_in_limiter_(options_.sign_in_failure_limit, options_.sign_in_client_failure_limit,
                       options_.sign_in_failure_window_seconds),
      ctx_{db_, options_, passwords_, upload_events_, router_, sign_in_limiter_, rights_withdrawn_},
      cors_(options_.allowed_origins),
      speech_(ctx_),
      agent_(ctx_, speech_.recognisers()),
      podiums_(ctx_) {
  // The tables must be up to date before the seed file is applied and the first purge runs.
  db::apply_migrations(db_, db::embedded_migrations());
  if (options_.write_mail) auth::prepare_mail_folder(options_);
  auth::add_auth_routes(router_, ctx_);
  auth::add_account_routes(router_, ctx_);
  bookings::add_booking_routes(router_, ctx_);  // before the session routes: literal paths under /self/sessions/
  sessions::add_session_routes(router_, ctx_);
  uploads::add_upload_routes(router_, ctx_);
  bookmarks::add_bookmark_routes(router_, ctx_);
  slides::add_slide_routes(router_, ctx_);
  orders::add_order_routes(router_, ctx_);
  folders::add_folder_routes(router_, ctx_);
  folders::add_access_routes(router_, ctx_);
  people::add_people_routes(router_, ctx_);
  podiums::add_podium_routes(router_, ctx_, podiums_);
  documents::add_document_routes(router_, ctx_);
  writing::add_writing_routes(router_, ctx_);
  speech_.add_routes(router_);
  agent::add_agent_routes(router_, ctx_);
  // The test routes are registered only under this option; without it their paths are not known to
  // the router.
  if (options_.test_controls) {
    testing::add_test_routes(router_, ctx_, test_state_);
    seed::add_seed_test_routes(router_, ctx_);
    podiums::add_podium_test_routes(router_, ctx_, podiums_);
  }
  if (!options_.seed_file.empty()) seed::apply_seed_file(ctx_, options_.seed_file);
  // The timer first fires a full hour from now, so the purge at start is a call of its own.
  purge();
  // GLib takes a plain C function, so the lambda captures nothing and gets the App through the
  // data pointer. G_SOURCE_CONTINUE keeps the timer going after each run.
  purge_source_ = g_timeout_add_seconds(
      kPurgeSeconds,
      [](gpointer self) -> gboolean {
        static_cast<App*>(self)->purge();
        return G_SOURCE_CONTINUE;
      },
      this);
  // Started last, when the routes, tables and seeded records are in place.
  speech_.start();
  podiums_.start();
}

App::~App() {
  // The timer holds a bare pointer to this object, so it must be gone before the members are
  // destroyed.
  if (purge_source_ != 0) g_source_remove(purge_source_);
}

void App::purge() {
  // An exception must not leave through GLib's C code, nor stop the server from starting. It is
  // logged, and the next hourly run tries again.
  try {
    auth::purge_expired_tokens(db_, options_);
    auth::purge_old_email(db_, options_);
  } catch (const std::exception& error) {
    log_line(std::string("error: purging expired records: ") + error.what());
  }
}

// The checks run in order and the first that fails settles the answer. An admission without an
// answer lets the request go on.
http::Admission App::admit(http::Request& head) {
  http::Admission admission;
  auto answer = [&](http::Response response, const char* label = nullptr) {
    // An answer given here never reaches handle, so it gets its headers and log line now.
    complete(head, response, label);
    admission.answer = std::move(response);
  };
  // A page whose own domain resolves to us (DNS rebinding) names that domain.
  if (const auto host = head.header("host"); host && !http::is_own_host(*host, port_)) {
    answer(http::error_response(421, "This server answers only to its own address.", "misdirected"), "(foreign host)");
    return admission;
  }
  // Comes before the preflight check, so a refused origin's preflight gets the 403 and not a
  // grant.
  if (cors_.refuses(head)) {
    http::Response refused = http::error_response(403, "This origin may not call the API.", "cors-refused");
    answer(std::move(refused), "(refused origin)");
    return admission;
  }
  if (cors_.is_preflight(head)) {
    answer(cors_.preflight(head), "(preflight)");
    return admission;
  }
  // Paths under /__test/ are exempt, so the controls can still be reached while faults are set.
  if (options_.test_controls && head.path.rfind("/__test/", 0) != 0) {
    if (const auto status = test_state_.faults.take(head.method, head.path)) {
      answer(http::error_response(*status, "Injected fault.", "injected-fault"));
      return admission;
    }
  }
  const auto match = router_.match(head);
  if (!match.route) {
    // A WebSocket goes on to the handlers that take connections over.
    if (http::is_websocket_upgrade(head)) return admission;
    // A path that exists under another method gives 405; an unknown path gives 404.
    if (match.path_known)
      answer(http::error_response(405, "Method not allowed.", "method-not-allowed"));
    else
      answer(http::error_response(404, "Not found.", "not-found"));
    return admission;
  }
  const http::RouteBody& body = match.route->body;
  // Only a request that declares a body is held to the type, so a JSON route can still be called
  // without one.
  if (body.json && http::declares_body(head) && !http::is_json_type(head.header("content-type").value_or(""))) {
    answer(http::error_response(415, "Send the body as application/json.", "unsupported-media-type"));
    return admission;
  }
  admission.body_limit = body.limit;
  if (body.sink) {
    // Nobody may fill a sink before the route's access is checked.
    try {
      // route does the same check, but only after the body has gone into the sink, which is too
      // late here. It checks again before the handler runs.
      const auto access = match.route->access;
      if (access == http::Access::SignedIn || access == http::Access::TokenHolder) {
        const auto token = bearer_token(head);
        if (token) head.caller = auth::authenticate_access(db_, *token, access == http::Access::TokenHolder);
        if (!head.caller) throw http::HttpError(401, "Not signed in, or the sign-in has expired.", "unauthorised");
      }
      // The sink is made from the head alone and may refuse by throwing HttpError, which becomes
      // the answer below.
      admission.sink = body.sink(head);
    } catch (const http::HttpError& error) {
      answer(http::error_response(error.status, error.what(), error.code));
    }
  }
  return admission;
}

// An HttpError from the handler becomes its own status and code. Other exceptions pass through to
// the caller, which logs them and answers 500.
http::Response App::route(http::Request& request) {
  if (request.route == nullptr) return http::error_response(404, "Not found.", "not-found");
  const auto access = request.route->access;
  if (access == http::Access::SignedIn || access == http::Access::TokenHolder) {
    const auto token = bearer_token(request);
    if (token) request.caller = auth::authenticate_access(db_, *token, access == http::Access::TokenHolder);
    if (!request.caller) return http::error_response(401, "Not signed in, or the sign-in has expired.", "unauthorised");
  }
  try {
    return request.route->handler(request);
  } catch (const http::HttpError& error) {
    return http::error_response(error.status, error.what(), error.code);
  }
}

http::Response App::handle(http::Request& request) {
  http::Response response;
  try {
    if (options_.test_controls && test_state_.holds.holds(request.path)) {
      // Waits on a slow lane's thread, so the request workers go on answering.
      auto held = std::make_shared<http::Request>(request);
      response = http::defer([this, path = request.path] { test_state_.holds.wait(path); },
                             [this, held] { return route(*held); });
    } else {
      response = route(request);
    }
  } catch (const std::exception& error) {
    log_line("error: " + request.method + " " + label_of(request, nullptr) + ": " + error.what());
    response = http::error_response(500, "Something went wrong on the server.", "internal");
  }
  // The answer is not known yet, so finish_later arranges for complete to be called when it is.
  // Calling it here as well would log the request twice.
  if (response.deferred) {
    finish_later(request, response);
    return response;
  }
  complete(request, response);
  return response;
}

// For a request turned down without running a handler; it still gets the common headers and a log
// line.
http::Response App::refuse(const http::Request& request, int status, const std::string& message,
                           const std::string& code) {
  http::Response response = http::error_response(status, message, code);
  complete(request, response);
  return response;
}

void App::finish_later(const http::Request& request, http::Response& response) {
  auto& deferred = *response.deferred;
  // work and finish run at different times, so they share this slot: work stores its exception
  // there and finish reads it.
  auto failure = std::make_shared<std::exception_ptr>();
  deferred.work = [work = std::move(deferred.work), failure] {
    try {
      work();
    } catch (...) {
      *failure = std::current_exception();
    }
  };
  // Only what completion reads is kept: the request itself is gone by then.
  http::Request kept;
  kept.method = request.method;
  kept.headers = request.headers;
  kept.route = request.route;
  kept.arrived = request.arrived;
  deferred.finish = [this, finish = std::move(deferred.finish), failure, kept = std::move(kept)] {
    http::Response answer;
    try {
      // Rethrown inside the try, so a failure in work gets the same answers as one in finish:
      // HttpError keeps its status, others give 500. The route's own finish is then skipped.
      if (*failure) std::rethrow_exception(*failure);
      answer = finish();
    } catch (const http::HttpError& error) {
      answer = http::error_response(error.status, error.what(), error.code);
    } catch (const std::exception& error) {
      log_line("error: " + kept.method + " " + label_of(kept, nullptr) + ": " + error.what());
      answer = http::error_response(500, "Something went wrong on the server.", "internal");
    }
    complete(kept, answer);
    return answer;
  };
}

void App::complete(const http::Request& request, http::Response& response, const char* label) {
  cors_.decorate(request, response);
  // Replaces any Cache-Control the handler set, so no answer is stored by a cache.
  response.headers["Cache-Control"] = "no-store";
  // Counted from the request's arrival, so for deferred work the time includes its wait.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - request.arrived).count();
  // The pattern, not the path: sign-out paths carry tokens.
  char timing[32];
  // The count is in microseconds: 12345 is logged as 12.3ms.
  std::snprintf(timing, sizeof timing, " %.1fms", static_cast<double>(elapsed) / 1000.0);
  log_line(request.method + " " + label_of(request, label) + " " + std::to_string(response.status) + timing);
}

}  // namespace talvane
