// Cross-origin calls: allowed origins only, preflights included.
#include "support/api.h"

using namespace talvane::test;

namespace {

// Starts a fresh server per test and sends it raw HTTP requests with hand-set Origin, Host and
// Content-Type headers, then checks the status and which origin, if one, the answer names.
// preflight plays the browser's part ahead of a PUT that carries a token and a JSON body; its
// answer decides whether the real request may follow. The tests that post for a magic link also
// read the outbox, because a refusal status alone would not show that the request had no effect.
// They sign ann up first, so that the address is known and an accepted post does send mail.
HttpResult preflight(const ServerProcess& server, const std::string& origin, const std::string& method = "PUT") {
  HttpClient client;
  return client.send("OPTIONS", server.base_url() + "/self/sessions/list", std::nullopt,
                     {{"Origin", origin},
                      {"Access-Control-Request-Method", method},
                      {"Access-Control-Request-Headers", "authorization, content-type"}});
}

TEST(Cors, PreflightsOfTheDefaultOrigins) {
  ServerProcess server;
  const std::pair<const char*, bool> cases[] = {
      {"app://localhost", true},       {"http://localhost:5173", true},  {"http://127.0.0.1:5173", true},
      {"http://evil.example", false},  {"http://localhost:5174", false}, {"null", false},
      {"app://localhost.evil", false},
  };
  for (const auto& [origin, allowed] : cases) {
    SCOPED_TRACE(origin);
    const auto result = preflight(server, origin);
    if (allowed) {
      EXPECT_EQ(result.status, 204);
      // Compared with the origin itself, so a "*" would fail; value_or turns a missing header into
      // a plain mismatch.
      EXPECT_EQ(result.header("access-control-allow-origin").value_or(""), origin);
      const auto headers = result.header("access-control-allow-headers").value_or("");
      // find is case-sensitive: the answer must spell the names this way although the request sent
      // them in lower case.
      EXPECT_NE(headers.find("Authorization"), std::string::npos);
      EXPECT_NE(headers.find("Content-Type"), std::string::npos);
      const auto methods = result.header("access-control-allow-methods").value_or("");
      // The request named PUT alone, yet the answer must list all five methods.
      for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"})
        EXPECT_NE(methods.find(method), std::string::npos) << method;
    } else {
      EXPECT_EQ(result.status, 403);
      EXPECT_FALSE(result.header("access-control-allow-origin"));
    }
  }
}

TEST(Cors, OrdinaryAnswersNameOnlyAnAllowedOrigin) {
  ServerProcess server;
  HttpClient client;
  const auto allowed = client.send("GET", server.base_url() + "/self", std::nullopt, {{"Origin", "app://localhost"}});
  EXPECT_EQ(allowed.status, 401);  // errors carry the allowance too, so the page can read them
  EXPECT_EQ(allowed.header("access-control-allow-origin").value_or(""), "app://localhost");
  const auto refused =
      client.send("GET", server.base_url() + "/self", std::nullopt, {{"Origin", "http://evil.example"}});
  EXPECT_FALSE(refused.header("access-control-allow-origin"));
}

TEST(Cors, ACrossOriginTextPostDoesNothing) {
  ServerProcess server;
  Api api(server);
  api.sign_up("ann@example.com");
  HttpClient client;
  const std::string url = server.base_url() + "/auth/generate-magic-link";
  const std::string body = R"({"email": "ann@example.com"})";
  // A page elsewhere may send such a "simple" request without asking first.
  const auto foreign =
      client.send("POST", url, body, {{"Origin", "http://evil.example"}, {"Content-Type", "text/plain"}});
  EXPECT_EQ(foreign.status, 403);
  EXPECT_FALSE(foreign.header("access-control-allow-origin"));
  // An allowed page does not get around the JSON type either, and can read why.
  const auto plain = client.send("POST", url, body, {{"Origin", "app://localhost"}, {"Content-Type", "text/plain"}});
  EXPECT_EQ(plain.status, 415);
  EXPECT_EQ(plain.header("access-control-allow-origin").value_or(""), "app://localhost");
  // Covers both refused posts, so it has to come before the JSON post, which does send a message.
  EXPECT_TRUE(api.outbox().empty());
  const auto json =
      client.send("POST", url, body, {{"Origin", "app://localhost"}, {"Content-Type", "application/json"}});
  EXPECT_EQ(json.status, 200);
  // Exactly one message shows that the route works for this body, so the empty outbox above was
  // due to the refusals.
  EXPECT_EQ(api.outbox().size(), 1u);
}

TEST(Cors, AForeignHostDoesNothing) {
  ServerProcess server;
  Api api(server);
  api.sign_up("ann@example.com");
  const std::string port = server.base_url().substr(server.base_url().rfind(':') + 1);
  const std::string url = server.base_url() + "/auth/generate-magic-link";
  const std::string body = R"({"email": "ann@example.com"})";
  HttpClient client;
  // What a page on a domain that resolves to 127.0.0.1 sends (DNS rebinding).
  for (const std::string& host : std::vector<std::string>{"evil.example:" + port, "evil.example",
                                                          "localhost.evil.example:" + port, "127.0.0.1:1"}) {
    SCOPED_TRACE(host);
    // The connection still goes to the server's real address; just the Host header changes. No
    // Origin is sent, so the Host has to be what gets the request refused.
    const auto result = client.send("POST", url, body, {{"Host", host}, {"Content-Type", "application/json"}});
    EXPECT_EQ(result.status, 421);
  }
  EXPECT_TRUE(api.outbox().empty());
  // Host names ignore case, hence "LocalHost" is accepted too.
  for (const std::string& host : {"127.0.0.1:" + port, "localhost:" + port, "LocalHost:" + port}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(client.send("POST", url, body, {{"Host", host}, {"Content-Type", "application/json"}}).status, 200);
  }
}

TEST(Cors, TheFlagReplacesTheDefaults) {
  ServerProcess server({"--allowed-origin", "http://app.test:8080", "--allowed-origin", "http://other.test"});
  EXPECT_EQ(preflight(server, "http://app.test:8080").status, 204);
  EXPECT_EQ(preflight(server, "http://other.test").status, 204);
  // A default origin that the first test sees allowed; given flags, it is refused unless named
  // again.
  EXPECT_EQ(preflight(server, "app://localhost").status, 403);
}

}  // namespace
