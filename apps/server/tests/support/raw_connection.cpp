/*
 * Speaks HTTP by hand over one loopback socket, so that a test decides when bytes leave and when
 * the connection ends. Reading methods append what arrives to received_, which is never trimmed:
 * each looks at the whole text since connecting, and bytes read past what one method needed stay
 * there for the next. Waits go through poll() before recv(), so a silent server ends in an
 * exception or a false, not in a hang.
 */
#include "support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace talvane::test {

namespace {
// An answer may wait behind slow password hashing on a machine under full load.
constexpr int kAnswerWaitMs = 240000;
// Limits a whole read_until() or closed_by_server() call, whereas the answer wait above starts
// afresh with each poll.
constexpr int kCloseWaitMs = 60000;
}  // namespace

RawConnection::RawConnection(const std::string& base_url) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(base_url.substr(base_url.rfind(':') + 1))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error("connect failed");
  }
}

RawConnection::~RawConnection() { close(fd_); }

bool RawConnection::send(const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    // The kernel may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed connection into an error; without it SIGPIPE would end the test program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void RawConnection::send_json(const std::string& path, const std::string& body) {
  const std::string request = "POST " + path +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  if (!send(request)) throw std::runtime_error("send failed");
}

bool RawConnection::answer_started() {
  pollfd entry{fd_, POLLIN, 0};
  // A zero timeout returns at once, and nothing is read, so the bytes remain for the reading
  // methods.
  return poll(&entry, 1, 0) > 0;
}

int RawConnection::read_status() {
  char chunk[4096];
  // Twelve bytes are enough for "HTTP/1.1 200": the status is the three digits from offset 9. As
  // received_ keeps its start, a second call gives the first answer's status again.
  while (received_.size() < 12) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, kAnswerWaitMs) <= 0) throw std::runtime_error("no answer came");
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("connection closed");
    received_.append(chunk, static_cast<size_t>(n));
  }
  return std::stoi(received_.substr(9, 3));
}

std::string RawConnection::read_head() {
  char chunk[4096];
  while (received_.find("\r\n\r\n") == std::string::npos) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, kAnswerWaitMs) <= 0) throw std::runtime_error("no answer came");
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("connection closed");
    received_.append(chunk, static_cast<size_t>(n));
  }
  // The + 4 keeps the blank line's "\r\n\r\n" in the result; any body bytes that came along stay
  // in received_.
  return received_.substr(0, received_.find("\r\n\r\n") + 4);
}

std::string RawConnection::read_until_closed() {
  // The result is dropped on purpose: closed or timed out, the text so far is returned.
  closed_by_server();
  return received_;
}

bool RawConnection::read_until(const std::function<bool(const std::string&)>& done) {
  char chunk[65536];
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseWaitMs);
  // Asked before the first read, so text that an earlier call brought in can satisfy it without
  // waiting.
  while (!done(received_)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    pollfd entry{fd_, POLLIN, 0};
    // Short waits of 100 ms bring the loop back to its deadline check when nothing arrives.
    if (poll(&entry, 1, 100) <= 0) continue;
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return done(received_);
    received_.append(chunk, static_cast<size_t>(n));
  }
  return true;
}

bool RawConnection::closed_by_server() {
  char chunk[65536];
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseWaitMs);
  while (std::chrono::steady_clock::now() < until) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, 100) <= 0) continue;
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    // End of stream and a reset both count as closed. Data ahead of the close has to be read away
    // first, or the close would not be seen.
    if (n <= 0) return true;
    received_.append(chunk, static_cast<size_t>(n));
  }
  return false;
}

}  // namespace talvane::test
