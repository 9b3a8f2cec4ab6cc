#pragma once
#include <cstdint>
#include <vector>

namespace talvane::screen_capture {

// 8-bit RGBA pixels, row after row, no padding.
struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace talvane::screen_capture
