#pragma once
// The newest picture of a screen source in I420 (BT.601, limited range: what the page's
// VP8 encoder takes as it is), kept as 16×16 tiles that each remember the sequence at which
// they last changed. A reader that holds the picture as of some sequence is sent only the
// tiles changed since, so a still screen with a moving pointer costs a few tiles, not a frame.
#include <cstdint>
#include <vector>

#include "screen_capture/capture/pixel_view.h"

namespace talvane::screen_capture {

class TiledFrame {
 public:
  static constexpr uint32_t tile = 16;

  // Both sizes even and not zero.
  TiledFrame(uint32_t width, uint32_t height);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  // Takes a picture of this frame's size (at least): every tile whose pixels differ from the
  // last picture's is converted and stamped with `sequence`, which must grow from one call to
  // the next. The first picture changes every tile. Answers how many tiles changed.
  std::size_t update(const PixelView& picture, uint32_t sequence);

  // Appends the rectangles changed after `seen` (every one when `seen` is 0): a little-endian
  // 32-bit count, then for each its x, y, width and height as 16-bit words and its rows of
  // Y, then of U, then of V. Side by side changed tiles of a row of tiles go as one rectangle.
  void append_changes_since(uint32_t seen, std::vector<uint8_t>& out) const;

  // The planes, for tests: Y (width × height), then U and V (half as wide and high).
  const std::vector<uint8_t>& planes() const { return planes_; }

 private:
  void convert_tile(const PixelView& picture, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h);

  uint32_t width_, height_, tiles_across_, tiles_down_;
  std::vector<uint8_t> planes_;       // I420
  std::vector<uint8_t> last_;         // the last picture's pixels, packed 4 bytes each
  std::vector<uint32_t> changed_at_;  // per tile, the sequence of its last change; 0 before any picture
};

}  // namespace talvane::screen_capture
