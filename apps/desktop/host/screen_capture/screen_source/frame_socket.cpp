/*
 * Serves binary messages over a WebSocket on the loopback interface, to one client at a time.
 * start opens the listener and a thread, which accepts a connection, checks its handshake against
 * the secret path and the origin, and then stays with that client until it leaves. The client
 * paces the stream: each message it sends grants one more frame, and next_ supplies the frame once
 * it is ready. An eventfd interrupts the thread's polls on the listener and on the served client,
 * both for new data and for stopping.
 */
#include "screen_capture/screen_source/frame_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "screen_capture/log.h"
#include "screen_capture/screen_source/websocket.h"

namespace talvane::screen_capture {
namespace {

constexpr std::size_t max_request_bytes = 8192;
constexpr std::size_t max_client_payload = 1024;
// Covers the handshake as a whole, so a client sending one byte at a time gains no extra time.
constexpr auto handshake_time = std::chrono::seconds(5);
// Frames asked for and not yet sent, at most: what may be under way at once.
constexpr int max_credit = 3;

// Gives 32 hex digits for 16 random bytes, or an empty string when the system supplies fewer;
// start treats that as an error.
std::string random_secret() {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return "";
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {hex[b >> 4], hex[b & 15]};
  return out;
}

// A send may accept only part of the data, so the loop advances by what went out. MSG_NOSIGNAL
// makes a closed peer an error result rather than a SIGPIPE that would end the process.
bool send_all(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= std::size_t(n);
  }
  return true;
}

bool send_frame(int fd, Opcode opcode, const void* payload, std::size_t size) {
  auto header = frame_header(opcode, size);
  return send_all(fd, header.data(), header.size()) && send_all(fd, payload, size);
}

// Both strings known to the caller's length first: the time taken says nothing of where they differ.
bool same_secret(std::string_view given, std::string_view expected) {
  if (given.size() != expected.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) difference |= uint8_t(given[i] ^ expected[i]);
  return difference == 0;
}

}  // namespace

FrameSocket::FrameSocket(NextMessage next) : next_(std::move(next)) {}

FrameSocket::~FrameSocket() { stop(); }

Result<std::string> FrameSocket::start() {
  const std::string secret = random_secret();
  if (secret.empty()) return error("no random source for the frame stream");
  listener_ = framework::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  wake_ = framework::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!listener_.valid() || !wake_.valid())
    return error(std::string("cannot open the frame stream: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The address leaves the port at 0, so the system picks a free one, and getsockname reads it
  // back for the URL.
  if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_.get(), 4) != 0 ||
      ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return error(std::string("cannot open the frame stream: ") + std::strerror(errno));
  path_ = "/screen-source/" + secret;
  // Path and flag are set before the thread starts, because it reads both.
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return "ws://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path_;
}

// The eventfd adds up writes, so several wakes before the thread reads count as one, and a wake
// that comes before the poll is not lost.
void FrameSocket::wake() {
  if (!wake_.valid()) return;
  const uint64_t one = 1;
  (void)!::write(wake_.get(), &one, sizeof one);
}

// The flag is set before the wake, so the thread sees it once it leaves poll.
void FrameSocket::stop() {
  stopping_ = true;
  wake();
  {
    std::lock_guard guard(client_lock_);
    // Unblocks a send or receive under way in serve, which the eventfd cannot do.
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
  }
  if (thread_.joinable()) thread_.join();
  // Closed only after the join, since the thread polls both descriptors.
  listener_.reset();
  wake_.reset();
}

void FrameSocket::run() {
  while (!stopping_) {
    pollfd waits[2] = {{listener_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (stopping_) return;
    if (waits[1].revents & POLLIN) {
      uint64_t count;
      (void)!::read(wake_.get(), &count, sizeof count);
    }
    if (!(waits[0].revents & POLLIN)) continue;
    framework::UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.valid()) continue;
    // A refused client is closed when its descriptor goes out of scope, and the loop waits for the
    // next.
    if (!admit(client.get())) continue;
    serve(std::move(client));
  }
}

// Collects the request up to its blank line, then answers it. True means the upgrade was accepted
// and the answer fully sent.
bool FrameSocket::admit(int client) {
  std::string head;
  const auto until = std::chrono::steady_clock::now() + handshake_time;
  while (head.find("\r\n\r\n") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // Size is tested before each read of up to 1024 bytes, so the head can reach 9216 bytes at
    // most.
    if (left.count() <= 0 || head.size() > max_request_bytes || stopping_) return false;
    pollfd wait{client, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the time left is worked out
    // again.
    if (::poll(&wait, 1, int(left.count())) <= 0) continue;
    char buffer[1024];
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    head.append(buffer, std::size_t(n));
  }
  auto request = parse_handshake(head);
  std::string answer;
  if (!request)
    answer = refusal_response("400 Bad Request");
  else if (!same_secret(request->path, path_) || request->origin != origin)
    answer = refusal_response("403 Forbidden");
  else
    answer = handshake_response(request->key);
  // Judged by the answer itself, so a handshake response other than 101 also counts as a refusal.
  const bool admitted = request && answer.starts_with("HTTP/1.1 101");
  if (!admitted) log_line(LogLevel::warn, "[ScreenSource] a connection to the frame stream was refused");
  return send_all(client, answer.data(), answer.size()) && admitted;
}

// Alternates between sending while there is credit and waiting for the client or a wake.
void FrameSocket::serve(framework::UniqueFd client) {
  {
    std::lock_guard guard(client_lock_);
    client_ = client.get();
  }
  // Sends small writes at once, so a frame's header or tail is not held back to be merged with
  // later data.
  const int one = 1;
  ::setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  uint32_t sent = 0;
  // The first frame goes out unasked; each later one needs a message from the client.
  int credit = 1;
  std::string received;
  std::vector<uint8_t> message;
  bool open = true;
  while (open && !stopping_) {
    while (credit > 0 && open) {
      bool last = false;
      message.clear();
      // No frame is ready: the credit is kept, and the next wake brings the loop back here.
      if (!next_(sent, message, last)) break;
      open = send_frame(client.get(), Opcode::binary, message.data(), message.size());
      --credit;
      if (last) {
        // Close code 1000 in network byte order: 3 * 256 + 232.
        const uint8_t normal_closure[] = {0x03, 0xe8};
        if (open) send_frame(client.get(), Opcode::close, normal_closure, sizeof normal_closure);
        open = false;
      }
    }
    if (!open) break;
    pollfd waits[2] = {{client.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 && errno != EINTR) break;
    if (waits[1].revents & POLLIN) {
      uint64_t count;
      (void)!::read(wake_.get(), &count, sizeof count);
    }
    if (!(waits[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[1024];
    ssize_t n = ::recv(client.get(), buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received.append(buffer, std::size_t(n));
    // One receive may hold several client frames or only part of one, so whole frames are taken
    // until none is left and the rest stays in received.
    for (;;) {
      auto frame = take_client_frame(received, max_client_payload);
      if (!frame) {
        // Close code 1002, a protocol error.
        const uint8_t protocol_error[] = {0x03, 0xea};
        send_frame(client.get(), Opcode::close, protocol_error, sizeof protocol_error);
        open = false;
        break;
      }
      if (!*frame) break;
      switch ((*frame)->opcode) {
        case Opcode::text:
        case Opcode::binary:
          // Only the final fragment grants credit, so a split message counts once. Requests beyond
          // three are ignored, not saved up.
          if ((*frame)->final && credit < max_credit) ++credit;
          break;
        case Opcode::ping:
          open = send_frame(client.get(), Opcode::pong, (*frame)->payload.data(), (*frame)->payload.size());
          break;
        case Opcode::close:
          // Echoes at most the two-byte status code and leaves out any reason text.
          send_frame(client.get(), Opcode::close, (*frame)->payload.data(),
                     std::min<std::size_t>((*frame)->payload.size(), 2));
          open = false;
          break;
        default:
          break;
      }
      if (!open) break;
    }
  }
  // Cleared under the lock while the descriptor is still open, as client is destroyed after the
  // guard; stop therefore never shuts down a number that has been reused.
  std::lock_guard guard(client_lock_);
  client_ = -1;
}

}  // namespace talvane::screen_capture
