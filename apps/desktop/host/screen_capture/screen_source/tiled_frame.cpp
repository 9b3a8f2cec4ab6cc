/*
 * Keeps a copy of the last picture's pixels beside its I420 planes, and a sequence stamp for each
 * tile. update compares tile by tile, and only a tile that differs is copied, converted and
 * stamped; append_changes_since then picks tiles by stamp alone and copies from the planes. The
 * class takes no lock, so its caller must keep the two from overlapping.
 */
#include "screen_capture/screen_source/tiled_frame.h"

#include <algorithm>
#include <cstring>

namespace talvane::screen_capture {
namespace {

// Keeps the low 16 bits only, so coordinates and sizes must stay below 65536.
void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// Fixed-point weights scaled by 256, with 128 added to round. Black gives 16 and white (56100 +
// 128) >> 8 = 219, plus 16 = 235.
uint8_t luma(int r, int g, int b) { return uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
// The weights add up to zero, so any grey gives 128; pure blue gives 112 + 128 = 240.
uint8_t blue_difference(int r, int g, int b) { return uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128); }
uint8_t red_difference(int r, int g, int b) { return uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128); }

}  // namespace

// Tile counts round up, so a width of 40 has three tiles, the last 8 pixels wide. The planes take
// one and a half bytes a pixel.
TiledFrame::TiledFrame(uint32_t width, uint32_t height)
    : width_(width),
      height_(height),
      tiles_across_((width + tile - 1) / tile),
      tiles_down_((height + tile - 1) / tile),
      planes_(std::size_t(width) * height * 3 / 2),
      last_(std::size_t(width) * height * 4),
      changed_at_(std::size_t(tiles_across_) * tiles_down_, 0) {}

// Works on blocks of 2×2 pixels: four luma values and one value in each colour plane. The tile's
// origin and size must be even, which holds because tiles are 16 wide and the frame's sizes are
// even.
void TiledFrame::convert_tile(const PixelView& picture, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h) {
  uint8_t* y_plane = planes_.data();
  uint8_t* u_plane = y_plane + std::size_t(width_) * height_;
  uint8_t* v_plane = u_plane + std::size_t(width_ / 2) * (height_ / 2);
  for (uint32_t y = y0; y < y0 + h; y += 2) {
    const uint8_t* upper = picture.data + std::size_t(y) * picture.stride;
    const uint8_t* lower = upper + picture.stride;
    uint8_t* y_upper = y_plane + std::size_t(y) * width_;
    uint8_t* y_lower = y_upper + width_;
    uint8_t* u_row = u_plane + std::size_t(y / 2) * (width_ / 2);
    uint8_t* v_row = v_plane + std::size_t(y / 2) * (width_ / 2);
    for (uint32_t x = x0; x < x0 + w; x += 2) {
      int r_sum = 0, g_sum = 0, b_sum = 0;
      for (uint32_t dx = 0; dx < 2; ++dx) {
        const uint8_t* a = upper + std::size_t(x + dx) * 4;
        const uint8_t* b = lower + std::size_t(x + dx) * 4;
        y_upper[x + dx] = luma(a[picture.red], a[picture.green], a[picture.blue]);
        y_lower[x + dx] = luma(b[picture.red], b[picture.green], b[picture.blue]);
        r_sum += a[picture.red] + b[picture.red];
        g_sum += a[picture.green] + b[picture.green];
        b_sum += a[picture.blue] + b[picture.blue];
      }
      // The colour is averaged before conversion, and adding 2 rounds to nearest: a sum of 10
      // gives 3.
      const int r = (r_sum + 2) / 4, g = (g_sum + 2) / 4, b = (b_sum + 2) / 4;
      u_row[x / 2] = blue_difference(r, g, b);
      v_row[x / 2] = red_difference(r, g, b);
    }
  }
}

std::size_t TiledFrame::update(const PixelView& picture, uint32_t sequence) {
  std::size_t changed = 0;
  const std::size_t last_stride = std::size_t(width_) * 4;
  for (uint32_t ty = 0; ty < tiles_down_; ++ty) {
    const uint32_t y0 = ty * tile, h = std::min(tile, height_ - y0);
    for (uint32_t tx = 0; tx < tiles_across_; ++tx) {
      const uint32_t x0 = tx * tile, w = std::min(tile, width_ - x0);
      uint32_t& stamp = changed_at_[std::size_t(ty) * tiles_across_ + tx];
      // An unstamped tile counts as changed without comparing. The stored pixels start as zeros,
      // so an all-zero tile would otherwise look unchanged and keep planes of zeros, which are not
      // black in limited range.
      bool differs = stamp == 0;
      for (uint32_t y = y0; y < y0 + h && !differs; ++y)
        differs = std::memcmp(last_.data() + y * last_stride + std::size_t(x0) * 4,
                              picture.data + y * picture.stride + std::size_t(x0) * 4, std::size_t(w) * 4) != 0;
      if (!differs) continue;
      // Row by row, because the picture's stride may be wider than the packed copy's.
      for (uint32_t y = y0; y < y0 + h; ++y)
        std::memcpy(last_.data() + y * last_stride + std::size_t(x0) * 4,
                    picture.data + y * picture.stride + std::size_t(x0) * 4, std::size_t(w) * 4);
      convert_tile(picture, x0, y0, w, h);
      stamp = sequence;
      ++changed;
    }
  }
  return changed;
}

void TiledFrame::append_changes_since(uint32_t seen, std::vector<uint8_t>& out) const {
  // The count is known only at the end, so its place is held now. An offset is kept rather than a
  // pointer, since appending may move the buffer.
  const std::size_t count_at = out.size();
  out.resize(out.size() + 4);
  uint32_t count = 0;
  const uint8_t* y_plane = planes_.data();
  const uint8_t* u_plane = y_plane + std::size_t(width_) * height_;
  const uint8_t* v_plane = u_plane + std::size_t(width_ / 2) * (height_ / 2);
  for (uint32_t ty = 0; ty < tiles_down_; ++ty) {
    const uint32_t y0 = ty * tile, h = std::min(tile, height_ - y0);
    for (uint32_t tx = 0; tx < tiles_across_;) {
      auto newer = [&](uint32_t at) { return changed_at_[std::size_t(ty) * tiles_across_ + at] > seen; };
      if (!newer(tx)) {
        ++tx;
        continue;
      }
      // Extends the run to the first unchanged tile. Tiles 2 and 3 give x 32 and width 32; at full
      // height that is 512 bytes of Y and 128 each of U and V. The last tile is cut at the frame's
      // edge.
      uint32_t end = tx;
      while (end < tiles_across_ && newer(end)) ++end;
      const uint32_t x0 = tx * tile, w = std::min(end * tile, width_) - x0;
      put16(out, x0);
      put16(out, y0);
      put16(out, w);
      put16(out, h);
      for (uint32_t y = y0; y < y0 + h; ++y) {
        const uint8_t* row = y_plane + std::size_t(y) * width_ + x0;
        out.insert(out.end(), row, row + w);
      }
      // Halving is exact because the rectangle's position and size are even.
      for (const uint8_t* plane : {u_plane, v_plane})
        for (uint32_t y = y0 / 2; y < (y0 + h) / 2; ++y) {
          const uint8_t* row = plane + std::size_t(y) * (width_ / 2) + x0 / 2;
          out.insert(out.end(), row, row + w / 2);
        }
      ++count;
      tx = end;
    }
  }
  put32(out.data() + count_at, count);
}

}  // namespace talvane::screen_capture
