// The signed-in account: reading it, its country, its password.
#include "support/api.h"

using namespace talvane::test;

namespace {

// Each test signs up its own accounts through the fixture's `api`, then sends HTTP requests
// carrying the access token that `sign_up` returned, which alone tells the server whose account is
// meant. Changes go in by PUT, and the tests that need to know what was really kept follow with
// another GET or sign-in instead of relying on the reply.
class AccountTest : public ServerTest {};

// Two accounts exist at once, so an answer that ignored the token would give at least one of them
// the wrong id.
TEST_F(AccountTest, SelfIsTheSignedInUser) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  EXPECT_EQ(api.get("/self", ann.access_token).json()["data"]["id"], ann.id);
  EXPECT_EQ(api.get("/self", bob.access_token).json()["data"]["id"], bob.id);
}

TEST_F(AccountTest, OnlyTheCountryCanBeChanged) {
  const auto account = api.sign_up("ann@example.com");
  // One field that may change travels with three that may not. The 200 below shows that the extra
  // fields are ignored, not a reason to refuse the request.
  const auto result = api.put("/self",
                              {{"location", "US"},
                               {"email", "evil@example.com"},
                               {"role", "Worker"},
                               {"id", "00000000-0000-4000-8000-000000000000"}},
                              account.access_token);
  ASSERT_EQ(result.status, 200) << result.body;
  const auto self = api.get("/self", account.access_token).json()["data"];
  EXPECT_EQ(self["location"], "US");
  EXPECT_EQ(self["email"], "ann@example.com");
  EXPECT_NE(self["role"], "Worker");
  EXPECT_EQ(self["id"], account.id);
}

TEST_F(AccountTest, AnUnknownCountryIsRefusedWithAMessage) {
  const auto account = api.sign_up("ann@example.com");
  // An unlisted code, an empty string and a number, held as JSON values so that one loop can send
  // both types.
  for (const nlohmann::json& location : {nlohmann::json("FR"), nlohmann::json(""), nlohmann::json(3)}) {
    SCOPED_TRACE(location.dump());
    const auto result = api.put("/self", {{"location", location}}, account.access_token);
    EXPECT_EQ(result.status, 400);
    EXPECT_TRUE(result.json()["message"].is_string());
  }
  // The test never set a country, so GB is what the new account began with and three refusals left
  // it alone.
  EXPECT_EQ(api.get("/self", account.access_token).json()["data"]["location"], "GB");
}

TEST_F(AccountTest, AWrongCurrentPasswordIs403NeverA401) {
  const auto account = api.sign_up("ann@example.com");
  const auto result = api.put("/self/password", {{"currentPassword", "Not-the-0ne"}, {"newPassword", "N3w-Password"}},
                              account.access_token);
  // The token is still good here; 401 is what a dead one gets, as the sign-in test below shows.
  EXPECT_EQ(result.status, 403);
  EXPECT_EQ(result.json()["message"], "Your current password is incorrect.");
  // Still signed in.
  EXPECT_EQ(api.get("/self", account.access_token).status, 200);
}

TEST_F(AccountTest, AWeakNewPasswordIs400) {
  const auto account = api.sign_up("ann@example.com");
  // The current password is right, so only the new one can cause the 400.
  const auto result =
      api.put("/self/password", {{"currentPassword", kGoodPassword}, {"newPassword", "weak"}}, account.access_token);
  EXPECT_EQ(result.status, 400);
  EXPECT_EQ(result.json()["message"], "The new password doesn't meet the requirements.");
}

TEST_F(AccountTest, ChangingThePasswordEndsOtherSignIns) {
  const auto account = api.sign_up("ann@example.com");
  // A second sign-in to the same account, with its own pair of tokens.
  const auto other =
      api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}}).json()["data"];
  const std::string other_access = other["accessToken"];
  const std::string other_refresh = other["refreshToken"];

  const auto result = api.put("/self/password", {{"currentPassword", kGoodPassword}, {"newPassword", "N3w-Password"}},
                              account.access_token);
  ASSERT_EQ(result.status, 200) << result.body;

  // The sign-in that made the change keeps both its tokens, while the other loses both, its
  // unexpired access token included.
  EXPECT_EQ(api.get("/self", account.access_token).status, 200);
  EXPECT_EQ(api.post("/login/refresh", {{"refreshToken", account.refresh_token}}).status, 200);
  EXPECT_EQ(api.get("/self", other_access).status, 401);
  EXPECT_EQ(api.post("/login/refresh", {{"refreshToken", other_refresh}}).status, 401);

  EXPECT_EQ(api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}}).status, 401);
  EXPECT_EQ(api.post("/auth/login", {{"email", "ann@example.com"}, {"password", "N3w-Password"}}).status, 200);
}

}  // namespace
