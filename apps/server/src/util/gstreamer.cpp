/*
 * Starts GStreamer once per process and remembers the outcome, so a failed start is not tried
 * again.
 */
#include "util/gstreamer.h"

#include <memory>
#include <mutex>
#include <string>

#include "util/log.h"

namespace talvane {

bool gstreamer_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    GError* raw = nullptr;
    ready = gst_init_check(nullptr, nullptr, &raw) != FALSE;
    // Takes ownership so the error is freed; null when GStreamer set none.
    std::unique_ptr<GError, ErrorFree> error(raw);
    if (!ready) log_line(std::string("GStreamer did not start: ") + std::string(error ? error->message : "?"));
  });
  return ready;
}

}  // namespace talvane
