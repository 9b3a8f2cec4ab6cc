// Slow password hashing does not hold up other clients' requests.
#include <string>

#include "support/api.h"
#include "support/raw_connection.h"

using namespace talvane::test;

namespace {

class ConcurrencyTest : public ::testing::Test {
 protected:
  // The default (slow) hashing limits.
  ServerProcess server{{}, true, false};
  Api api{server};
};

TEST_F(ConcurrencyTest, ASignInBeingHashedDoesNotHoldUpAnotherClient) {
  const auto account = api.sign_up("slow@example.com");
  RawConnection sign_in(server.base_url());
  sign_in.send_json("/auth/login", nlohmann::json{{"email", account.email}, {"password", account.password}}.dump());

  Api other(server);  // its own connection
  const auto self = other.get("/self", account.access_token);
  EXPECT_EQ(self.status, 200);
  // The other client's answer came first; the sign-in still succeeds.
  EXPECT_FALSE(sign_in.answer_started());
  EXPECT_EQ(sign_in.read_status(), 200);
  const auto log = server.log();
  EXPECT_LT(log.find("GET /self 200"), log.find("POST /auth/login 200")) << log;
}

TEST_F(ConcurrencyTest, AFailedSignInBeingHashedDoesNotHoldUpAnotherClient) {
  const auto account = api.sign_up("slow2@example.com");
  RawConnection unknown(server.base_url());
  unknown.send_json("/auth/login", nlohmann::json{{"email", "nobody@example.com"}, {"password", "Wr0ng-pass"}}.dump());

  Api other(server);
  EXPECT_EQ(other.get("/self", account.access_token).status, 200);
  EXPECT_FALSE(unknown.answer_started());
  EXPECT_EQ(unknown.read_status(), 401);
}

}  // namespace
