// Slow password hashing does not hold up other clients' requests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/api.h"

using namespace talvane::test;

namespace {

// A raw connection, so a request can be known to be sent while its answer
// has not come yet.
class RawConnection {
 public:
  explicit RawConnection(const std::string& base) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::stoi(base.substr(base.rfind(':') + 1))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("connect failed");
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  ~RawConnection() { close(fd_); }

  void send_json(const std::string& path, const std::string& body) {
    const std::string request = "POST " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    for (size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<size_t>(n);
    }
  }
  // Whether any byte of an answer has arrived, without waiting.
  bool answer_started() {
    pollfd entry{fd_, POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
  }
  // The status of the answer, waiting for it.
  int read_status() {
    std::string head;
    char chunk[4096];
    while (head.size() < 12) {
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) throw std::runtime_error("connection closed");
      head.append(chunk, static_cast<size_t>(n));
    }
    return std::stoi(head.substr(9, 3));
  }

 private:
  int fd_;
};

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
