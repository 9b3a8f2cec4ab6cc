/*
 * Turns a source id into a drawable and a rectangle by asking the X server anew at each call, so
 * the capture loop can also use it to learn whether a window still exists. The prefix picks the
 * kind of source and the number after it picks the monitor or window.
 */
#include "screen_capture/screen_source/source_region.h"

#include <charconv>
#include <string>

#include "screen_capture/capture/monitors.h"
#include "screen_capture/capture/top_level_windows.h"

namespace talvane::screen_capture {

namespace {

// The whole rest must be a decimal number that fits 32 bits: "monitor-12" gives 12, while
// "monitor-", "monitor-12x" and an overflowing number give nothing.
std::optional<uint32_t> number_after(std::string_view id, std::string_view prefix) {
  if (!id.starts_with(prefix)) return std::nullopt;
  id.remove_prefix(prefix.size());
  uint32_t value = 0;
  auto [end, failure] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (failure != std::errc() || end != id.data() + id.size() || id.empty()) return std::nullopt;
  return value;
}

}  // namespace

Result<SourceRegion> find_source_region(Display* display, std::string_view source_id) {
  if (auto handle = number_after(source_id, "monitor-")) {
    auto monitors = list_monitors(display);
    if (!monitors) return error("Failed to list monitors: " + monitors.error());
    for (const MonitorInfo& monitor : *monitors) {
      if (monitor.handle != *handle) continue;
      // A monitor is read from the root window, so its offset there is kept.
      return SourceRegion{DefaultRootWindow(display), monitor.x, monitor.y, monitor.width, monitor.height};
    }
    return error("No such screen: " + std::string(source_id));
  }
  if (auto window = number_after(source_id, "window-")) {
    auto facts = read_window_facts(display, Window(*window));
    if (!facts || facts->width == 0 || facts->height == 0) return error("No such window: " + std::string(source_id));
    // A window is its own drawable, so its region starts at 0, 0.
    return SourceRegion{Window(*window), 0, 0, facts->width, facts->height};
  }
  return error("Unknown capture source: " + std::string(source_id));
}

}  // namespace talvane::screen_capture
