#pragma once
// Top-level windows as a user sees them: the window manager's client list
// (_NET_CLIENT_LIST), or, with no window manager running, the root's own
// mapped children. Only viewable windows are listed.
#include "screen_capture/capture/x11_include.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/result.h"

namespace talvane::screen_capture {

Result<std::vector<Window>> list_top_level_windows(Display* display);

struct WindowFacts {
  bool minimised = false;
  uint32_t width = 0;
  uint32_t height = 0;
  std::string title;  // empty when the window has none
};

// Nothing when the window is gone or its state cannot be read.
std::optional<WindowFacts> read_window_facts(Display* display, Window window);

}  // namespace talvane::screen_capture
