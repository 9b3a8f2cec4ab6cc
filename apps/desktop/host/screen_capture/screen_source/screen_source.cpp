#include "screen_capture/screen_source/screen_source.h"

#include <chrono>
#include <cstdlib>
#include <future>

#include "screen_capture/capture/x11_handles.h"
#include "screen_capture/capture/x_image_to_rgba.h"
#include "screen_capture/log.h"
#include "screen_capture/screen_source/jpeg_codec.h"
#include "screen_capture/screen_source/screen_frame.h"
#include "screen_capture/screen_source/source_region.h"

namespace talvane::screen_capture {

namespace {
constexpr auto unchanged_frame_refresh = std::chrono::seconds(1);
}  // namespace

ScreenSource::~ScreenSource() { stop(); }

Result<ScreenSourceSize> ScreenSource::start(const std::string& source_id, unsigned frame_rate) {
  std::lock_guard guard(start_lock_);
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return error("no X display (DISPLAY is not set)");
  if (frame_rate == 0 || frame_rate > 60) return error("The frame rate must be 1 to 60");
  {
    std::lock_guard frame_guard(frame_lock_);
    frame_.reset();
  }

  std::promise<Result<ScreenSourceSize>> first;
  auto answer = first.get_future();
  worker_ = std::jthread([this, name = std::string(display), source_id, frame_rate,
                          first = std::move(first)](std::stop_token stopping) mutable {
    DisplayHandle x(XOpenDisplay(name.c_str()));
    if (!x) return first.set_value(error("cannot open X display \"" + name + "\""));
    auto region = find_source_region(x.get(), source_id);
    if (!region) return first.set_value(Error{region.error()});
    const auto period = std::chrono::nanoseconds(1'000'000'000 / frame_rate);
    auto next = std::chrono::steady_clock::now();
    uint32_t sequence = 0;
    bool answered = false;
    std::mutex sleep_lock;
    // The pixels of the frame sent last, and when it was sent.
    std::vector<uint8_t> sent_pixels;
    auto sent_at = std::chrono::steady_clock::now();
    while (!stopping.stop_requested()) {
      auto image = capture_drawable(x.get(), region->drawable, region->x, region->y, region->width, region->height);
      if (!answered && !image) return first.set_value(error("Cannot capture " + source_id));
      // A window that went away ends the source; one frame that failed is skipped.
      const bool ended =
          !image && region->drawable != DefaultRootWindow(x.get()) && !find_source_region(x.get(), source_id);
      // A screen that did not change is not encoded or sent again, but once a second, so the
      // recording's timeline and its key frames go on over a still screen.
      const auto grabbed_at = std::chrono::steady_clock::now();
      if (image && answered && grabbed_at - sent_at < unchanged_frame_refresh && image->pixels == sent_pixels)
        image.reset();
      std::optional<std::vector<uint8_t>> jpeg;
      if (image) {
        jpeg = encode_jpeg(*image);
        sent_pixels = std::move(image->pixels);
        sent_at = grabbed_at;
      }
      if (!answered && !jpeg) return first.set_value(error("Cannot encode a frame of " + source_id));
      if (jpeg || ended) {
        if (jpeg) ++sequence;
        auto bytes = std::make_shared<const std::vector<uint8_t>>(
            screen_frame_bytes(region->width, region->height, sequence, ended ? screen_frame_ended : 0,
                               jpeg ? std::span<const uint8_t>(*jpeg) : std::span<const uint8_t>()));
        std::lock_guard frame_guard(frame_lock_);
        frame_ = std::move(bytes);
      }
      if (!answered) {
        answered = true;
        first.set_value(ScreenSourceSize{region->width, region->height});
      }
      if (ended) {
        log_line(LogLevel::info, "[ScreenSource] " + source_id + " is gone; capture ended");
        return;
      }
      next += period;
      const auto now = std::chrono::steady_clock::now();
      // Behind by more than a frame: start afresh rather than grab a burst.
      if (next < now) next = now;
      std::unique_lock sleeper(sleep_lock);
      wake_.wait_until(sleeper, stopping, next, [] { return false; });
    }
  });
  auto result = answer.get();
  if (!result) {
    worker_.request_stop();
    worker_.join();
  }
  return result;
}

void ScreenSource::stop() {
  std::lock_guard guard(start_lock_);
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
  std::lock_guard frame_guard(frame_lock_);
  frame_.reset();
}

std::vector<uint8_t> ScreenSource::latest_frame() const {
  std::shared_ptr<const std::vector<uint8_t>> frame;
  {
    std::lock_guard frame_guard(frame_lock_);
    frame = frame_;
  }
  if (!frame) return screen_frame_bytes(0, 0, 0, 0);
  return *frame;
}

}  // namespace talvane::screen_capture
