#include "app.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "auth/account_routes.h"
#include "auth/auth_routes.h"
#include "auth/tokens.h"
#include "db/migrations.h"
#include "folders/access_routes.h"
#include "folders/folder_routes.h"
#include "people/people_routes.h"
#include "sessions/session_routes.h"
#include "sessions/upload_routes.h"
#include "util/text.h"

namespace talvane {

namespace {

std::string database_path(const Options& options) {
  // A folder made here is the user's alone: the database holds password hashes.
  if (std::filesystem::create_directories(options.data_dir))
    std::filesystem::permissions(options.data_dir, std::filesystem::perms::owner_all);
  const std::string path = (std::filesystem::path(options.data_dir) / "talvane.sqlite3").string();
  // SQLite gives its journal files the mode of the database file.
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the database file " + path);
  ::close(fd);
  return path;
}

std::optional<std::string> bearer_token(const http::Request& request) {
  const auto header = request.header("authorization");
  // The scheme's name is case-insensitive.
  const std::string prefix = "bearer ";
  if (!header || header->size() <= prefix.size() || ascii_lower(header->substr(0, prefix.size())) != prefix)
    return std::nullopt;
  return header->substr(prefix.size());
}

}  // namespace

App::App(Options options)
    : options_(std::move(options)),
      db_(database_path(options_)),
      passwords_(options_.fast_hashing),
      ctx_{db_, options_, passwords_, upload_events_},
      cors_(options_.allowed_origins) {
  db::apply_migrations(db_, db::embedded_migrations());
  auth::add_auth_routes(router_, ctx_);
  auth::add_account_routes(router_, ctx_);
  sessions::add_session_routes(router_, ctx_);
  sessions::add_upload_routes(router_, ctx_);
  folders::add_folder_routes(router_, ctx_);
  folders::add_access_routes(router_, ctx_);
  people::add_people_routes(router_, ctx_);
  if (options_.test_controls) testing::add_test_routes(router_, ctx_, test_state_);
}

http::Response App::route(http::Request& request, const char*& pattern) {
  request.segments = http::split_path(request.path);

  if (cors_.is_preflight(request)) {
    pattern = "(preflight)";
    return cors_.preflight(request);
  }
  if (options_.test_controls && request.path.rfind("/__test/", 0) != 0) {
    if (const auto status = test_state_.faults.take(request.method, request.path))
      return http::error_response(*status, "Injected fault.", "injected-fault");
  }

  const auto match = router_.match(request);
  if (!match.route) {
    if (match.path_known) return http::error_response(405, "Method not allowed.", "method-not-allowed");
    return http::error_response(404, "Not found.", "not-found");
  }
  pattern = match.route->pattern.c_str();

  const auto access = match.route->access;
  if (access == http::Access::SignedIn || access == http::Access::TokenHolder) {
    const auto token = bearer_token(request);
    if (token) request.caller = auth::authenticate_access(db_, *token, access == http::Access::TokenHolder);
    if (!request.caller) return http::error_response(401, "Not signed in, or the sign-in has expired.", "unauthorised");
  }
  try {
    return match.route->handler(request);
  } catch (const http::HttpError& error) {
    return http::error_response(error.status, error.what(), error.code);
  }
}

http::Response App::handle(http::Request& request) {
  const auto started = std::chrono::steady_clock::now();
  const char* pattern = "(no route)";
  http::Response response;
  try {
    response = route(request, pattern);
  } catch (const std::exception& error) {
    std::cerr << "error: " << request.method << " " << pattern << ": " << error.what() << std::endl;
    response = http::error_response(500, "Something went wrong on the server.", "internal");
  }
  if (response.deferred) {
    finish_later(request, response, pattern, started);
    return response;
  }
  complete(request, response, pattern, started);
  return response;
}

void App::finish_later(const http::Request& request, http::Response& response, const char* pattern,
                       std::chrono::steady_clock::time_point started) {
  auto& deferred = *response.deferred;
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
  deferred.finish = [this, finish = std::move(deferred.finish), failure, kept = std::move(kept), pattern, started] {
    http::Response answer;
    try {
      if (*failure) std::rethrow_exception(*failure);
      answer = finish();
    } catch (const http::HttpError& error) {
      answer = http::error_response(error.status, error.what(), error.code);
    } catch (const std::exception& error) {
      std::cerr << "error: " << kept.method << " " << pattern << ": " << error.what() << std::endl;
      answer = http::error_response(500, "Something went wrong on the server.", "internal");
    }
    complete(kept, answer, pattern, started);
    return answer;
  };
}

void App::complete(const http::Request& request, http::Response& response, const char* pattern,
                   std::chrono::steady_clock::time_point started) {
  cors_.decorate(request, response);
  response.headers["Cache-Control"] = "no-store";
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  // The pattern, not the path: sign-out paths carry tokens.
  char timing[32];
  std::snprintf(timing, sizeof timing, " %.1fms\n", static_cast<double>(elapsed) / 1000.0);
  std::cerr << (request.method + " " + pattern + " " + std::to_string(response.status) + timing);
}

}  // namespace talvane
