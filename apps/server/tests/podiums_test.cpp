// The podium recording a user has running.
#include "support/api.h"

using namespace talvane::test;

namespace {

class PodiumsTest : public ServerTest {};

TEST_F(PodiumsTest, ActiveSessionIsNullUntilAPodiumRecordsForTheUser) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto none = api.get("/self/podiums/active-session", ann.access_token);
  ASSERT_EQ(none.status, 200);
  EXPECT_EQ(none.json(), (nlohmann::json{{"status", "success"}, {"data", nullptr}}));

  const nlohmann::json recording = {{"id", "podium-1"},
                                    {"name", "Room 101"},
                                    {"hardwareId", "hw-7"},
                                    {"status", "recording"},
                                    {"isOnline", true},
                                    {"activeSession",
                                     {{"sessionId", "podium-session-1"},
                                      {"title", "Thermodynamics"},
                                      {"user", ann.email},
                                      {"startedAt", "2030-01-01T09:00:00Z"}}}};
  const nlohmann::json idle = {
      {"id", "podium-2"}, {"status", "standby"}, {"activeSession", {{"sessionId", "old"}, {"user", bob.email}}}};
  ASSERT_EQ(api.post("/__test/seed", {{"podiums", {recording, idle}}}).status, 200);

  const auto active = api.get("/self/podiums/active-session", ann.access_token).json()["data"];
  EXPECT_EQ(active, (nlohmann::json{{"sessionId", "podium-session-1"},
                                    {"title", "Thermodynamics"},
                                    {"status", "recording"},
                                    {"startedAt", "2030-01-01T09:00:00Z"},
                                    {"podium", {{"id", "podium-1"}, {"name", "Room 101"}, {"hardwareId", "hw-7"}}}}));
  // A podium on standby records for nobody.
  EXPECT_TRUE(api.get("/self/podiums/active-session", bob.access_token).json()["data"].is_null());
  EXPECT_EQ(api.get("/self/podiums/active-session", "").status, 401);
}

}  // namespace
