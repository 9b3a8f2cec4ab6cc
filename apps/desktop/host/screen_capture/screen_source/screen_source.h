#pragma once
// The host's own screen source for the pages: WebKitGTK's getDisplayMedia cannot capture
// on X11, so a thread of ours grabs the picked screen or window at a steady rate and keeps
// the newest frame, which the pages fetch through the app's scheme.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/result.h"

namespace talvane::screen_capture {

struct ScreenSourceSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

class ScreenSource {
 public:
  ScreenSource() = default;
  ~ScreenSource();
  ScreenSource(const ScreenSource&) = delete;
  ScreenSource& operator=(const ScreenSource&) = delete;

  // Stops a running capture, then captures `source_id` `frame_rate` times a second. The
  // first frame is there before it answers, so a source that cannot be read fails here.
  Result<ScreenSourceSize> start(const std::string& source_id, unsigned frame_rate);
  // Ends the capture, if any; safe to call at any time.
  void stop();
  // The newest frame in the layout of screen_frame.h (a header alone while none runs).
  std::vector<uint8_t> latest_frame() const;

 private:
  std::mutex start_lock_;  // one start or stop at a time
  mutable std::mutex frame_lock_;
  std::condition_variable_any wake_;
  std::shared_ptr<const std::vector<uint8_t>> frame_;
  std::jthread worker_;
};

}  // namespace talvane::screen_capture
