#pragma once
// A WebSocket server on the loopback interface for one stream of screen frames. A page
// reads the frames through it because the app's own scheme hands a page large answers in
// small pieces, each waiting for the main loop. It lets in only a client that asks for the
// stream's path, which holds a secret made at random for the stream, from a page of the app's
// own origin; one client at a time. Each message the client sends asks for one more frame,
// so no more than a few are ever on their way.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/io/unique_fd.h"
#include "framework/core/result.h"

namespace talvane::screen_capture {

class FrameSocket {
 public:
  // Fills `message` with what is newer than `sent` and moves `sent` on; false when there is
  // nothing newer. `last` says the stream ends with this message. Called on the socket's thread.
  using NextMessage = std::function<bool(uint32_t& sent, std::vector<uint8_t>& message, bool& last)>;

  static constexpr const char* origin = "app://localhost";

  explicit FrameSocket(NextMessage next);
  ~FrameSocket();
  FrameSocket(const FrameSocket&) = delete;
  FrameSocket& operator=(const FrameSocket&) = delete;

  // Listens on a free loopback port; the address the page opens (ws://127.0.0.1:…/screen-source/…).
  Result<std::string> start();
  // Something newer may be there: from any thread.
  void wake();
  // Closes the connection and the port, and waits for the thread; safe to call at any time.
  void stop();

 private:
  void run();
  void serve(framework::UniqueFd client);
  bool admit(int client);

  NextMessage next_;
  framework::UniqueFd listener_;
  framework::UniqueFd wake_;  // an eventfd
  std::string path_;
  std::atomic<bool> stopping_{false};
  std::mutex client_lock_;
  int client_ = -1;  // shut down by stop() to end a send that waits
  std::thread thread_;
};

}  // namespace talvane::screen_capture
