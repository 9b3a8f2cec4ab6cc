#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/http_client.h"
#include "support/server_process.h"

namespace talvane::test {

struct Account {
  std::string id;
  std::string email;
  std::string password;
  std::string access_token;
  std::string refresh_token;
};

inline constexpr const char* kGoodPassword = "Corr3ct-Horse";

// Calls on one running server, with and without a bearer token.
class Api {
 public:
  explicit Api(const ServerProcess& server) : base_(server.base_url()) {}

  HttpResult call(const std::string& method, const std::string& path,
                  const std::optional<nlohmann::json>& body = std::nullopt, const std::string& token = {},
                  std::map<std::string, std::string> headers = {});
  HttpResult get(const std::string& path, const std::string& token) { return call("GET", path, std::nullopt, token); }
  HttpResult post(const std::string& path, const nlohmann::json& body, const std::string& token = {}) {
    return call("POST", path, body, token);
  }
  HttpResult put(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return call("PUT", path, body, token);
  }
  HttpResult del(const std::string& path, const std::string& token) {
    return call("DELETE", path, std::nullopt, token);
  }

  // Signs up a new account (the names come from the address) and returns it signed in.
  Account sign_up(const std::string& email, const std::string& password = kGoodPassword);
  // Creates a session and returns its id.
  std::string create_session(const Account& account, const std::string& title);
  std::string create_folder(const Account& account, const std::string& title);
  // Puts existing accounts into a new organisation with the given user types.
  std::string seed_organisation(const std::vector<std::pair<std::string, std::string>>& email_and_type);
  // The full outbox.
  nlohmann::json outbox();

  const std::string& base() const { return base_; }

 private:
  std::string base_;
  HttpClient client_;
};

}  // namespace talvane::test

namespace talvane::test {

// A fresh server per test, so tests share nothing and run in parallel.
class ServerTest : public ::testing::Test {
 protected:
  explicit ServerTest(std::vector<std::string> extra_args = {}) : server(std::move(extra_args)), api(server) {}
  ServerProcess server;
  Api api;
};

}  // namespace talvane::test
