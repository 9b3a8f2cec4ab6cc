#pragma once
#include <cstddef>
#include <cstdint>

namespace talvane::screen_capture {

// 32-bit pixels as the X server hands them, row after row `stride` bytes apart: the byte
// of each pixel that holds its red, green and blue (the fourth is unused).
struct PixelView {
  const uint8_t* data = nullptr;
  std::size_t stride = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t red = 2, green = 1, blue = 0;
};

}  // namespace talvane::screen_capture
