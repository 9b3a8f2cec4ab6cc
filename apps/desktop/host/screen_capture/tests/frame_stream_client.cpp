/*
 * Speaks WebSocket over a plain loopback socket, with blocking calls. The constructor does the
 * handshake; after that each call of next sends one request and parses buffer_ until a whole
 * picture message is in it, and until repeats this. Bytes read beyond the handshake or a frame
 * stay in buffer_ for the next step. A message carries rectangles that are copied into planes_,
 * which lives on between messages, so colour_at sees the sum of all updates so far.
 */
#include "frame_stream_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace talvane::screen_capture::testing {
namespace {

// Least significant byte first: 80 07 00 00 gives 0x780, which is 1920.
uint32_t word_at(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + std::size_t(i)]);
  return value;
}

uint32_t half_word_at(const std::string& bytes, std::size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

}  // namespace

FrameStreamClient::FrameStreamClient(const std::string& url, const std::string& origin,
                                     const std::optional<std::string>& path, double answer_seconds) {
  const std::string prefix = "ws://127.0.0.1:";
  // Each early return leaves open_ false and the status empty, and next then returns false at
  // once.
  if (!url.starts_with(prefix)) return;
  const auto slash = url.find('/', prefix.size());
  const int port = std::stoi(url.substr(prefix.size(), slash - prefix.size()));
  socket_ = framework::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
  std::string request = "GET " + path.value_or(url.substr(slash)) +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
  if (!origin.empty()) request += "Origin: " + origin + "\r\n";
  request += "\r\n";
  (void)!::send(socket_.get(), request.data(), request.size(), MSG_NOSIGNAL);
  while (buffer_.find("\r\n\r\n") == std::string::npos)
    if (!read_some(answer_seconds)) break;
  status_ = buffer_.substr(0, buffer_.find("\r\n"));
  const auto end = buffer_.find("\r\n\r\n");
  // Drops the answer up to and including its blank line. Frames that came in the same read must
  // stay for next.
  buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 4);
  open_ = status_ == "HTTP/1.1 101 Switching Protocols";
}

// False means that time ran out, the peer closed or the read failed; open_ is left as it was.
bool FrameStreamClient::read_some(double seconds) {
  pollfd wait{socket_.get(), POLLIN, 0};
  if (::poll(&wait, 1, int(seconds * 1000)) <= 0) return false;
  char chunk[65536];
  ssize_t n = ::recv(socket_.get(), chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer_.append(chunk, std::size_t(n));
  return true;
}

void FrameStreamClient::send_request() {
  // A masked one-byte text frame, as a browser sends it.
  const uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};
  // 0x81 is a final text frame, the second 0x81 the mask bit with length 1. The payload byte is
  // XORed with the first mask byte: 0x6e ^ 0x12 = 0x7c.
  const uint8_t frame[] = {0x81, 0x81, mask[0], mask[1], mask[2], mask[3], uint8_t('n' ^ mask[0])};
  (void)!::send(socket_.get(), frame, sizeof frame, MSG_NOSIGNAL);
}

bool FrameStreamClient::next(double seconds) {
  if (!open_) return false;
  send_request();
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (buffer_.size() >= 2) {
      const uint8_t opcode = uint8_t(buffer_[0]) & 0x0f;
      uint64_t size = uint8_t(buffer_[1]) & 0x7f;
      std::size_t at = 2;
      // Lengths from 126 up follow in extra bytes, most significant first: 126 announces two, 127
      // eight. So 7e 01 00 means 256.
      if (size >= 126) {
        const std::size_t words = size == 126 ? 2 : 8;
        if (buffer_.size() >= at + words) {
          size = 0;
          for (std::size_t i = 0; i < words; ++i) size = size << 8 | uint8_t(buffer_[at + i]);
        }
        // Moves on even if the length bytes are not all here yet. Size is then still 126 or 127,
        // more than the buffer can hold, so the check below fails and more is read.
        at += words;
      }
      if (buffer_.size() >= at + size) {
        std::string payload = buffer_.substr(at, std::size_t(size));
        buffer_.erase(0, at + std::size_t(size));
        if (opcode == 8) {
          open_ = false;
          return false;
        }
        // Skips other frames and looks at the rest of the buffer without sending another request.
        if (opcode != 2 || payload.size() < 16) continue;
        message_bytes = payload.size();
        width = word_at(payload, 0);
        height = word_at(payload, 4);
        sequence = word_at(payload, 8);
        flags = word_at(payload, 12);
        // Full-size luma, then two chroma planes of a quarter each: 960 by 540 takes 777600 bytes.
        // At an unchanged size the old picture stays, and the rectangles only patch it.
        planes_.resize(std::size_t(width) * height * 3 / 2);
        rectangles = payload.size() >= 20 ? word_at(payload, 16) : 0;
        std::size_t read = 20;
        for (std::size_t r = 0; r < rectangles; ++r) {
          // Each rectangle is 8 bytes of position and size, then its luma rows, then its two
          // chroma blocks: 16 by 16 takes 8 + 256 + 64 + 64 = 392 bytes.
          const uint32_t x = half_word_at(payload, read), y = half_word_at(payload, read + 2),
                         w = half_word_at(payload, read + 4), h = half_word_at(payload, read + 6);
          read += 8;
          for (uint32_t row = 0; row < h; ++row, read += w)
            std::memcpy(planes_.data() + std::size_t(y + row) * width + x, payload.data() + read, w);
          for (std::size_t plane = 0; plane < 2; ++plane) {
            uint8_t* base = planes_.data() + std::size_t(width) * height + plane * (width / 2) * (height / 2);
            for (uint32_t row = 0; row < h / 2; ++row, read += w / 2)
              std::memcpy(base + std::size_t(y / 2 + row) * (width / 2) + x / 2, payload.data() + read, w / 2);
          }
        }
        return true;
      }
    }
    // The time limit covers the whole call, so each read gets only what is left of it.
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !read_some(left)) return false;
  }
}

bool FrameStreamClient::until(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // The condition is tested only after a message, so one that already holds still needs another
    // message to arrive.
    if (!next(std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count())) return false;
    if (condition()) return true;
  }
  return false;
}

// Outside the picture, or before there is one, the result is 0xdeadbeef, which no snapped colour
// can equal.
uint32_t FrameStreamClient::colour_at(uint32_t x, uint32_t y) const {
  if (x >= width || y >= height || planes_.empty()) return 0xdeadbeef;
  const double luma = planes_[std::size_t(y) * width + x] - 16.0;
  const uint8_t* u_plane = planes_.data() + std::size_t(width) * height;
  const uint8_t* v_plane = u_plane + std::size_t(width / 2) * (height / 2);
  const double u = u_plane[std::size_t(y / 2) * (width / 2) + x / 2] - 128.0;
  const double v = v_plane[std::size_t(y / 2) * (width / 2) + x / 2] - 128.0;
  // Video-range YUV to RGB. Y 81, U 90, V 240 gives about 254, -1 and -1, which snaps to 0xff0000.
  const double r = 1.164 * luma + 1.596 * v, g = 1.164 * luma - 0.392 * u - 0.813 * v, b = 1.164 * luma + 2.017 * u;
  auto snap = [](double value) { return value >= 128 ? 255u : 0u; };
  return snap(r) << 16 | snap(g) << 8 | snap(b);
}

}  // namespace talvane::screen_capture::testing
