#include "context/window_icon.h"

#include <array>
#include <cstdint>

namespace talvane {
namespace {

constexpr unsigned kSize = 32;

// A rounded tile in the brand's ink with a white "T", drawn at compile time so
// the pixels live in constant data.
constexpr std::array<std::uint8_t, kSize * kSize * 4> draw_icon() {
  std::array<std::uint8_t, kSize * kSize * 4> px{};
  constexpr int radius = 7;
  for (int y = 0; y < int(kSize); ++y) {
    for (int x = 0; x < int(kSize); ++x) {
      int cx = x < radius ? radius : (x > int(kSize) - 1 - radius ? int(kSize) - 1 - radius : x);
      int cy = y < radius ? radius : (y > int(kSize) - 1 - radius ? int(kSize) - 1 - radius : y);
      int dx = x - cx, dy = y - cy;
      bool inside = dx * dx + dy * dy <= radius * radius;
      bool letter = (y >= 9 && y <= 12 && x >= 8 && x <= 23) || (x >= 14 && x <= 17 && y >= 9 && y <= 24);
      auto* p = &px[(y * kSize + x) * 4];
      if (!inside) continue;  // transparent
      p[0] = letter ? 255 : 31;
      p[1] = letter ? 255 : 58;
      p[2] = letter ? 255 : 95;
      p[3] = 255;
    }
  }
  return px;
}

constexpr auto kPixels = draw_icon();
static_assert(kPixels.size() == 4096);

}  // namespace

framework::IconImage default_window_icon() { return {kPixels.data(), kSize, kSize}; }

}  // namespace talvane
