/*
 * Turns test steps into JSON requests on one server and unpacks the answers. Every request goes
 * through call(), which adds the JSON body and bearer token and leaves the status to its caller.
 * The helpers that create something insist on a 201 and throw with the answer's body otherwise, so
 * a failed setup stops a test at its cause. An account must be signed up first, since its access
 * token is what the session and folder helpers send.
 */
#include "support/api.h"

namespace talvane::test {

HttpResult Api::call(const std::string& method, const std::string& path, const std::optional<nlohmann::json>& body,
                     const std::string& token, std::map<std::string, std::string> headers) {
  // Set after the caller's headers came in, so a body's content type, like a token's
  // Authorization, replaces one given there.
  if (body) headers["Content-Type"] = "application/json";
  if (!token.empty()) headers["Authorization"] = "Bearer " + token;
  return client_.send(method, base_ + path, body ? std::optional<std::string>(body->dump()) : std::nullopt, headers);
}

Account Api::sign_up(const std::string& email, const std::string& password) {
  const std::string name = email.substr(0, email.find('@'));
  auto result = post("/users", {{"firstName", name},
                                {"lastName", "Tester"},
                                {"name", name + " Tester"},
                                {"email", email},
                                {"password", password},
                                {"location", "GB"}});
  if (result.status != 201) throw std::runtime_error("sign-up failed: " + result.body);
  const auto data = result.json()["data"];
  // The password comes from the argument, the rest from the answer; a field that is not a string
  // makes the JSON conversion throw.
  return Account{data["id"], data["email"], password, data["auth"]["accessToken"], data["auth"]["refreshToken"]};
}

std::string Api::create_session(const Account& account, const std::string& title) {
  auto result = post("/self/sessions", {{"title", title}}, account.access_token);
  if (result.status != 201) throw std::runtime_error("session creation failed: " + result.body);
  return result.json()["data"]["id"];
}

std::string Api::create_folder(const Account& account, const std::string& title) {
  auto result = post("/self/folders", {{"title", title}, {"localFolderId", "local-1"}, {"isShared", false}},
                     account.access_token);
  if (result.status != 201) throw std::runtime_error("folder creation failed: " + result.body);
  return result.json()["data"]["id"];
}

std::string Api::seed_organisation(const std::vector<std::pair<std::string, std::string>>& email_and_type) {
  nlohmann::json members = nlohmann::json::array();
  for (const auto& [email, type] : email_and_type) members.push_back({{"email", email}, {"userType", type}});
  auto result = post("/__test/organisations", {{"name", "Test College"}, {"members", members}});
  if (result.status != 201) throw std::runtime_error("seeding failed: " + result.body);
  return result.json()["data"]["id"];
}

// The status is not checked: an answer that is not JSON comes back as a JSON null instead of an
// exception.
nlohmann::json Api::outbox() { return call("GET", "/__test/outbox").json()["data"]; }

}  // namespace talvane::test
