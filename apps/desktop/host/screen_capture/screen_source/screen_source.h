#pragma once
// The host's own screen source for the pages: WebKitGTK's getDisplayMedia cannot capture
// on X11, so a thread of ours grabs the picked screen or window at a steady rate into a
// tiled I420 picture, and a page reads what changed through a WebSocket of the source's own.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/result.h"
#include "screen_capture/screen_source/frame_socket.h"
#include "screen_capture/screen_source/tiled_frame.h"

namespace talvane::screen_capture {

struct ScreenSourceStream {
  uint32_t width = 0;  // even: a source of an odd size loses its last column or row
  uint32_t height = 0;
  std::string url;  // where the page reads the frames (screen_frame.h)
};

class ScreenSource {
 public:
  ScreenSource() = default;
  ~ScreenSource();
  ScreenSource(const ScreenSource&) = delete;
  ScreenSource& operator=(const ScreenSource&) = delete;

  // Stops a running capture, then captures `source_id` `frame_rate` times a second. The
  // first frame is there before it answers, so a source that cannot be read fails here.
  Result<ScreenSourceStream> start(const std::string& source_id, unsigned frame_rate);
  // Ends the capture and its stream, if any; safe to call at any time.
  void stop();

 private:
  bool next_message(uint32_t& sent, std::vector<uint8_t>& message, bool& last);

  std::mutex start_lock_;  // one start or stop at a time
  std::mutex frame_lock_;  // the picture and its sequence
  std::condition_variable_any wake_;
  std::unique_ptr<TiledFrame> frame_;
  uint32_t sequence_ = 0;
  bool ended_ = false;
  std::unique_ptr<FrameSocket> socket_;
  std::jthread worker_;
};

}  // namespace talvane::screen_capture
