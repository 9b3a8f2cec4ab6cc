#pragma once
// The page's side of a screen source's frame stream, for tests: opens the WebSocket as a
// page of the app would, asks for frames and keeps the picture they build up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/io/unique_fd.h"

namespace talvane::screen_capture::testing {

class FrameStreamClient {
 public:
  // Connects to the stream at `url` (ws://127.0.0.1:PORT/PATH) and sends the opening
  // handshake with `origin` (none when empty), for `path` instead of the URL's own when given;
  // waits that many seconds for the answer.
  FrameStreamClient(const std::string& url, const std::string& origin = "app://localhost",
                    const std::optional<std::string>& path = std::nullopt, double answer_seconds = 20);

  // The status line the server answered the handshake with ("HTTP/1.1 101 Switching Protocols").
  const std::string& status() const { return status_; }
  bool open() const { return open_; }

  // Asks for the next message and takes it: false when the stream closed or none came in time.
  bool next(double seconds = 20);
  // Takes messages until the condition holds: false when the stream closed or time ran out first.
  bool until(const std::function<bool()>& condition, double seconds = 20);

  uint32_t width = 0, height = 0, sequence = 0, flags = 0;
  std::size_t rectangles = 0;  // in the last message
  std::size_t message_bytes = 0;
  // The colour of a pixel of the picture, each channel snapped to 0 or 255.
  uint32_t colour_at(uint32_t x, uint32_t y) const;

 private:
  bool read_some(double seconds);
  void send_request();

  framework::UniqueFd socket_;
  std::string status_;
  bool open_ = false;
  std::string buffer_;
  std::vector<uint8_t> planes_;
};

}  // namespace talvane::screen_capture::testing
