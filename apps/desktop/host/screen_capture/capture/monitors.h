#pragma once
// Screens as XRandR 1.5 monitors, in the server's order.
#include "screen_capture/capture/x11_include.h"

#include <cstdint>
#include <vector>

#include "framework/core/result.h"

namespace talvane::screen_capture {

struct MonitorInfo {
  uint32_t handle = 0;  // the monitor's first output, else its name atom
  int x = 0;
  int y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool primary = false;
};

Result<std::vector<MonitorInfo>> list_monitors(Display* display);

}  // namespace talvane::screen_capture
