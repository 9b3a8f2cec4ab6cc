/*
 * Builds the JSON list of what can be captured: the monitors first, then the top-level windows,
 * with a PNG thumbnail where one could be made. One X connection serves the whole call. Failing to
 * open the display or to list monitors or windows fails the call, while a failed thumbnail costs
 * just that picture.
 */
#include <cstdlib>
#include <string>

#include "screen_capture/capture/monitors.h"
#include "screen_capture/capture/thumbnail.h"
#include "screen_capture/capture/top_level_windows.h"
#include "screen_capture/capture/x11_handles.h"
#include "screen_capture/capture/x_image_to_rgba.h"
#include "screen_capture/screen_capture.h"

namespace talvane::screen_capture {

namespace {

using nlohmann::ordered_json;

Result<DisplayHandle> open_display() {
  // Read here, though XOpenDisplay could do it, so that an unset variable and a server that does
  // not answer give different messages.
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return error("no X display (DISPLAY is not set)");
  DisplayHandle display(XOpenDisplay(name));
  if (!display) return error(std::string("cannot open X display \"") + name + "\"");
  return display;
}

// The full-size capture is dropped as soon as its thumbnail exists.
ordered_json thumbnail_of(std::optional<RgbaImage> capture) {
  // Becomes JSON null, so the entry still has its thumbnail key.
  if (!capture) return nullptr;
  auto thumbnail = encode_thumbnail(*capture);
  if (!thumbnail) return nullptr;
  return std::move(*thumbnail);
}

ordered_json source(std::string id, std::string name, const char* source_type, ordered_json thumbnail, uint32_t width,
                    uint32_t height) {
  // ordered_json keeps insertion order, so the keys come out in the order they are set here.
  ordered_json entry = ordered_json::object();
  entry["id"] = std::move(id);
  entry["name"] = std::move(name);
  entry["source_type"] = source_type;
  entry["thumbnail"] = std::move(thumbnail);
  entry["width"] = width;
  entry["height"] = height;
  return entry;
}

}  // namespace

Result<ordered_json> list_capture_sources() {
  auto display = open_display();
  if (!display) return error("Failed to list monitors: " + display.error());
  Display* x = display->get();

  auto monitors = list_monitors(x);
  if (!monitors) return error("Failed to list monitors: " + monitors.error());

  ordered_json sources = ordered_json::array();
  unsigned position = 0;
  for (const MonitorInfo& monitor : *monitors) {
    // Numbers follow the list's order and start at 1, whichever monitor is the primary one.
    std::string name = "Screen " + std::to_string(++position);
    if (monitor.primary) name += " (Primary)";
    // A monitor is an area of the root window, so it is read from there at its own offset; a
    // window further down is read from its own corner.
    auto thumbnail =
        thumbnail_of(capture_drawable(x, DefaultRootWindow(x), monitor.x, monitor.y, monitor.width, monitor.height));
    sources.push_back(source("monitor-" + std::to_string(monitor.handle), std::move(name), "screen",
                             std::move(thumbnail), monitor.width, monitor.height));
  }

  auto windows = list_top_level_windows(x);
  if (!windows) return error("Failed to list windows: " + windows.error());
  for (Window window : *windows) {
    auto facts = read_window_facts(x, window);
    // A window can close between the listing and this read, so missing facts skip it and the rest
    // of the list survives.
    if (!facts || facts->minimised || facts->width == 0 || facts->height == 0 || facts->title.empty()) {
      continue;
    }
    auto thumbnail = thumbnail_of(capture_drawable(x, window, 0, 0, facts->width, facts->height));
    sources.push_back(source("window-" + std::to_string(uint32_t(window)), facts->title, "window", std::move(thumbnail),
                             facts->width, facts->height));
  }
  return sources;
}

}  // namespace talvane::screen_capture
