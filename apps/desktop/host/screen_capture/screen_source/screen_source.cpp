/*
 * Runs one capture at a time on a worker thread and feeds its picture to a socket. The worker
 * grabs, updates the tiles and raises the sequence under frame_lock_, then wakes the socket, whose
 * thread calls next_message to collect what is newer than its reader has. start() waits on a
 * promise for the worker's first frame and the socket's address. Teardown goes worker, socket,
 * picture, because each uses the one after it.
 */
#include "screen_capture/screen_source/screen_source.h"

#include <chrono>
#include <cstdlib>
#include <future>

#include "screen_capture/capture/screen_grabber.h"
#include "screen_capture/capture/x11_handles.h"
#include "screen_capture/log.h"
#include "screen_capture/screen_source/screen_frame.h"
#include "screen_capture/screen_source/source_region.h"

namespace talvane::screen_capture {

namespace {
// A still screen is sent again this often, so the recording's timeline and its key frames go on.
constexpr auto unchanged_frame_refresh = std::chrono::seconds(1);
}  // namespace

ScreenSource::~ScreenSource() { stop(); }

Result<ScreenSourceStream> ScreenSource::start(const std::string& source_id, unsigned frame_rate) {
  std::lock_guard guard(start_lock_);
  // A worker whose source ended has returned but is still joinable, so it is joined here too.
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
  socket_.reset();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return error("no X display (DISPLAY is not set)");
  if (frame_rate == 0 || frame_rate > 60) return error("The frame rate must be 1 to 60");
  {
    std::lock_guard frame_guard(frame_lock_);
    frame_.reset();
    sequence_ = 0;
    ended_ = false;
  }

  std::promise<Result<ScreenSourceStream>> first;
  auto answer = first.get_future();
  // The display name and source id are copied because the thread outlives this call. The worker
  // creates socket_ without a lock: start() still holds start_lock_ and only waits, and later
  // calls join the worker before they touch it.
  worker_ = std::jthread([this, name = std::string(display), source_id, frame_rate,
                          first = std::move(first)](std::stop_token stopping) mutable {
    DisplayHandle x(XOpenDisplay(name.c_str()));
    // Each return before the first answer must fill the promise, since start() is blocked on it.
    if (!x) return first.set_value(error("cannot open X display \"" + name + "\""));
    auto region = find_source_region(x.get(), source_id);
    if (!region) return first.set_value(Error{region.error()});
    // Clearing the lowest bit rounds down to even, as the half-size colour planes need: 1367
    // becomes 1366, and 1 becomes 0, which is refused below.
    const uint32_t width = region->width & ~1u, height = region->height & ~1u;
    if (width == 0 || height == 0) return first.set_value(error("Cannot capture " + source_id + ": it is too small"));
    ScreenGrabber grabber(x.get(), region->drawable, region->x, region->y, width, height);
    {
      std::lock_guard frame_guard(frame_lock_);
      frame_ = std::make_unique<TiledFrame>(width, height);
    }
    const auto period = std::chrono::nanoseconds(1'000'000'000 / frame_rate);
    auto next = std::chrono::steady_clock::now();
    auto sent_at = next;
    bool answered = false;
    std::mutex sleep_lock;
    while (!stopping.stop_requested()) {
      auto picture = grabber.grab();
      if (!answered && !picture) return first.set_value(error("Cannot capture " + source_id));
      // A window that went away ends the source; one frame that failed is skipped.
      const bool ended =
          !picture && region->drawable != DefaultRootWindow(x.get()) && !find_source_region(x.get(), source_id);
      const auto grabbed_at = std::chrono::steady_clock::now();
      {
        std::lock_guard frame_guard(frame_lock_);
        // Tiles are stamped with the number the frame will get if it is published. Stamping and
        // raising sequence_ under one lock keeps a reader from seeing one without the other.
        const bool changed = picture && frame_->update(*picture, sequence_ + 1) > 0;
        // The end raises the sequence though no tile changed, or next_message would find nothing
        // newer and the reader would never learn of it. A refresh raises it too and sends a count
        // of zero rectangles.
        if (changed || ended || (picture && grabbed_at - sent_at >= unchanged_frame_refresh)) {
          ++sequence_;
          ended_ = ended;
          sent_at = grabbed_at;
        }
      }
      if (socket_) socket_->wake();
      if (!answered) {
        answered = true;
        socket_ = std::make_unique<FrameSocket>([this](uint32_t& sent, std::vector<uint8_t>& message, bool& last) {
          return next_message(sent, message, last);
        });
        auto url = socket_->start();
        if (!url) return first.set_value(Error{url.error()});
        log_line(LogLevel::info, std::string("[ScreenSource] capturing ") + source_id +
                                     (grabber.shared_memory() ? " through shared memory" : " through the connection"));
        first.set_value(ScreenSourceStream{width, height, *url});
      }
      // The socket stays up after the worker returns, so the reader can still fetch the last
      // message.
      if (ended) {
        log_line(LogLevel::info, "[ScreenSource] " + source_id + " is gone; capture ended");
        return;
      }
      next += period;
      const auto now = std::chrono::steady_clock::now();
      // A little late keeps the beat (the next grab comes sooner); behind by more than a
      // frame starts afresh rather than grab a burst.
      if (now - next > period) next = now;
      std::unique_lock sleeper(sleep_lock);
      // The predicate is always false, so the wait ends only at the planned time or on a stop
      // request; the mutex guards no data.
      wake_.wait_until(sleeper, stopping, next, [] { return false; });
    }
  });
  auto result = answer.get();
  if (!result) {
    worker_.request_stop();
    worker_.join();
    socket_.reset();
  }
  return result;
}

// Skipped frames merge into one message: with `sent` at 5 and the sequence at 9, it carries the
// tiles stamped 6 to 9 and moves `sent` to 9. The final message is the header alone.
bool ScreenSource::next_message(uint32_t& sent, std::vector<uint8_t>& message, bool& last) {
  std::lock_guard frame_guard(frame_lock_);
  if (!frame_ || sequence_ <= sent) return false;
  append_screen_frame_header(message, frame_->width(), frame_->height(), sequence_, ended_ ? screen_frame_ended : 0);
  if (!ended_) frame_->append_changes_since(sent, message);
  sent = sequence_;
  last = ended_;
  return true;
}

void ScreenSource::stop() {
  std::lock_guard guard(start_lock_);
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
  if (socket_) socket_->stop();
  socket_.reset();
  std::lock_guard frame_guard(frame_lock_);
  frame_.reset();
  sequence_ = 0;
}

}  // namespace talvane::screen_capture
