// Limits on what a client may send: body sizes, nesting, text lengths.
#include "support/api.h"
#include "support/raw_connection.h"

using namespace talvane::test;

namespace {

// Growth of the server's memory that still counts as holding nothing of a 200 MiB body: a
// 1 MiB body limit, libsoup's buffers and a fresh malloc arena can together pass 4 MiB.
constexpr long kFewMiB = 16 * 1024;

std::string post_head(const std::string& path, const std::string& length_header) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + length_header +
         "\r\n\r\n";
}

TEST(BodyLimits, ATooLargeLengthIsRefusedBeforeTheBodyIsRead) {
  ServerProcess server({}, true, true);
  const long before = server.resident_kib();
  RawConnection connection(server.base_url());
  ASSERT_TRUE(connection.send(post_head("/users", "Content-Length: 209715200")));
  // Not one byte of the 200 MiB was sent, and the answer comes.
  const std::string answer = connection.read_until_closed();
  ASSERT_GE(answer.size(), 12u);
  EXPECT_EQ(answer.substr(9, 3), "413") << answer;
  EXPECT_NE(answer.find("\"status\":\"error\""), std::string::npos);
  EXPECT_LT(server.resident_kib() - before, kFewMiB);
}

TEST(BodyLimits, AChunkedBodyIsCutAtTheLimit) {
  ServerProcess server;
  const long before = server.resident_kib();
  RawConnection connection(server.base_url());
  ASSERT_TRUE(connection.send(post_head("/users", "Transfer-Encoding: chunked")));
  const std::string chunk(64 * 1024, 'x');
  const std::string framed = "10000\r\n" + chunk + "\r\n";
  // Up to 200 MiB, stopping once the server has answered.
  for (int sent = 0; sent < 3200 && !connection.answer_started(); ++sent) {
    if (!connection.send(framed)) break;
  }
  const std::string answer = connection.read_until_closed();
  ASSERT_GE(answer.size(), 12u);
  EXPECT_EQ(answer.substr(9, 3), "413") << answer;
  EXPECT_LT(server.resident_kib() - before, kFewMiB);
}

TEST(BodyLimits, TheServerStillAnswersAfterRefusals) {
  ServerProcess server;
  {
    RawConnection connection(server.base_url());
    ASSERT_TRUE(connection.send(post_head("/auth/login", "Content-Length: 5000000")));
    EXPECT_EQ(connection.read_status(), 413);
  }
  Api api(server);
  EXPECT_EQ(api.sign_up("ann@example.com").email, "ann@example.com");
}

class InputLimits : public ServerTest {};

TEST_F(InputLimits, DeeplyNestedJsonIsRefused) {
  const std::string nested = std::string(200, '[') + std::string(200, ']');
  HttpClient client;
  const auto deep =
      client.send("POST", api.base() + "/auth/login", R"({"email": "a@example.com", "password": )" + nested + "}",
                  {{"Content-Type", "application/json"}});
  EXPECT_EQ(deep.status, 400) << deep.body;
  EXPECT_NE(deep.json()["message"].get<std::string>().find("nested"), std::string::npos);
}

TEST_F(InputLimits, TextsHaveSaneMaxima) {
  auto sign_up = [&](const std::string& first_name, const std::string& email) {
    return api.post("/users", {{"firstName", first_name},
                               {"lastName", "Tester"},
                               {"email", email},
                               {"password", kGoodPassword},
                               {"location", "GB"}});
  };
  const std::string long_address = std::string(250, 'a') + "@example.com";
  EXPECT_EQ(sign_up(std::string(101, 'n'), "ann@example.com").status, 400);
  EXPECT_EQ(sign_up("Ann", long_address).status, 400);
  // Ten million characters do not even reach the parser.
  EXPECT_EQ(sign_up(std::string(10'000'000, 'n'), "ann@example.com").status, 413);
  // Characters, not bytes: a hundred accented letters are fine.
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "\xc3\xa9";
  EXPECT_EQ(sign_up(accented, "ann@example.com").status, 201);
  // The log names addresses only masked.
  api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}});
  const auto log = server.log();
  EXPECT_EQ(log.find("ann@example.com"), std::string::npos) << log;
  EXPECT_NE(log.find("a***@example.com"), std::string::npos) << log;
}

}  // namespace
