// Connections: closed ones give their descriptors back, idle ones close, busy
// ones stay open.
#include "support/api.h"
#include "support/eventually.h"
#include "support/raw_connection.h"
#include "support/websocket_frames.h"

using namespace talvane::test;

namespace {

const std::string kGetSelf = "GET /self HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

TEST(Connections, AThousandClosedConnectionsLeaveTheServerAnswering) {
  ServerProcess server({}, true, true, 256);
  const size_t at_start = server.open_descriptors();
  for (int i = 0; i < 1000; ++i) {
    RawConnection connection(server.base_url());
    ASSERT_TRUE(connection.send(kGetSelf));
    ASSERT_EQ(connection.read_status(), 401) << "connection " << i;
    // Kept alive by the server, hung up by the client.
  }
  Api api(server);
  EXPECT_EQ(api.get("/self", "").status, 401);
  EXPECT_TRUE(eventually([&] { return server.open_descriptors() <= at_start + 2; }))
      << server.open_descriptors() << " descriptors open, " << at_start << " at the start";
}

TEST(Connections, IdleOnesCloseAndBusyOnesStay) {
  ServerProcess server({"--idle-timeout", "1"});
  // Headers in, body under way: busy however long it takes.
  const std::string body = R"({"email": "ann@example.com", "password": "Wr0ng-Password"})";
  RawConnection busy(server.base_url());
  ASSERT_TRUE(
      busy.send("POST /auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 10)));
  RawConnection silent(server.base_url());  // never sends a byte
  RawConnection answered(server.base_url());
  ASSERT_TRUE(answered.send(kGetSelf));
  ASSERT_EQ(answered.read_status(), 401);

  EXPECT_TRUE(silent.closed_by_server());
  EXPECT_TRUE(answered.closed_by_server());
  // Older than both, and still open: the rest of its body gets its answer.
  ASSERT_TRUE(busy.send(body.substr(10)));
  EXPECT_EQ(busy.read_status(), 401);
}

// WebSockets are kept where their handlers are, with the connection they
// came on; one asked for on a connection of plain requests is refused, clearly.
TEST(Connections, AWebSocketAskedForAfterPlainRequestsIsRefusedAndTheConnectionCloses) {
  ServerProcess server;
  RawConnection connection(server.base_url());
  ASSERT_TRUE(connection.send(kGetSelf));
  ASSERT_EQ(connection.read_status(), 401);
  ASSERT_TRUE(connection.send(websocket_upgrade("/v1/speech-to-text/realtime", "app://localhost")));
  const std::string answers = connection.read_until_closed();
  EXPECT_NE(answers.find("HTTP/1.1 400"), std::string::npos) << answers;
  EXPECT_NE(answers.find("Open a WebSocket on a new connection."), std::string::npos) << answers;
}

}  // namespace
