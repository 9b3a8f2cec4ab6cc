#pragma once
// Where on the X server a capture-source id points: a monitor's part of the root
// window, or a whole top-level window.
#include "screen_capture/capture/x11_include.h"

#include <cstdint>
#include <string_view>

#include "framework/core/result.h"

namespace talvane::screen_capture {

struct SourceRegion {
  Drawable drawable = 0;
  int x = 0;
  int y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// For an id as list_capture_sources gives them ("monitor-…", "window-…").
Result<SourceRegion> find_source_region(Display* display, std::string_view source_id);

}  // namespace talvane::screen_capture
