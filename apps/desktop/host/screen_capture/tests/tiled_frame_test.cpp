/*
 * Checks a frame store that takes pictures of a screen, converts them to planar YUV and remembers
 * for each 16 × 16 tile when it last changed. A test draws into a picture, passes it to update
 * with a rising sequence number and then asks for the changes since an older number. The answer is
 * a byte list of rectangles with their pixel rows, which the helpers here read back. A reader that
 * names an older sequence gets more tiles, so readers can lag by different amounts.
 */
#include "screen_capture/screen_source/tiled_frame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace talvane::screen_capture {
namespace {

// A picture of packed BGRX pixels, as a 24-bit X screen gives it.
struct Picture {
  Picture(uint32_t w, uint32_t h) : width(w), height(h), pixels(std::size_t(w) * h * 4, 0) {}
  // The colour is written as 0xRRGGBB and its low byte, blue, goes first: 0xff0000 becomes the
  // bytes 0, 0, 255, 0. The rectangle must lie inside the picture.
  void fill(uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t rgb) {
    for (uint32_t y = y0; y < y0 + h; ++y)
      for (uint32_t x = x0; x < x0 + w; ++x) {
        uint8_t* p = pixels.data() + (std::size_t(y) * width + x) * 4;
        p[0] = uint8_t(rgb), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb >> 16), p[3] = 0;
      }
  }
  // The view points into pixels, so the picture must outlive it. The last three numbers are the
  // byte positions of red, green and blue within a pixel.
  PixelView view() const { return {pixels.data(), std::size_t(width) * 4, width, height, 2, 1, 0}; }
  uint32_t width, height;
  std::vector<uint8_t> pixels;
};

struct Rectangle {
  uint32_t x, y, w, h;
  bool operator==(const Rectangle&) const = default;
};

// The rectangles of a change list, checking that their rows fill it exactly.
std::vector<Rectangle> rectangles_of(const std::vector<uint8_t>& out) {
  auto word = [&](std::size_t at, int bytes) {
    uint32_t value = 0;
    // Numbers are stored with the low byte first, so reading starts at the last byte: 0x64, 0x00
    // gives 100.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | out[at + std::size_t(i)];
    return value;
  };
  std::vector<Rectangle> found;
  // The list opens with a four-byte count, so the first rectangle's header starts at byte 4.
  std::size_t at = 4;
  for (uint32_t i = 0, count = word(0, 4); i < count; ++i) {
    Rectangle r{word(at, 2), word(at + 2, 2), word(at + 4, 2), word(at + 6, 2)};
    // A header takes 8 bytes. The rows hold one Y byte a pixel and a quarter as many each of U and
    // V, so a 16 × 16 tile adds 8 + 384 bytes.
    at += 8 + std::size_t(r.w) * r.h * 3 / 2;
    found.push_back(r);
  }
  EXPECT_EQ(at, out.size());
  return found;
}

std::vector<Rectangle> changes(const TiledFrame& frame, uint32_t seen) {
  std::vector<uint8_t> out;
  frame.append_changes_since(seen, out);
  return rectangles_of(out);
}

TEST(TiledFrame, ConvertsColoursAsTheVideoEncoderReadsThem) {
  struct Case {
    uint32_t rgb;
    uint8_t y, u, v;
  };
  // BT.601 limited range.
  const Case cases[] = {{0x000000, 16, 128, 128}, {0xffffff, 235, 128, 128}, {0xff0000, 82, 90, 240},
                        {0x00ff00, 144, 54, 34},  {0x0000ff, 41, 240, 110},  {0x808080, 126, 128, 128}};
  for (const auto& c : cases) {
    Picture picture(16, 16);
    picture.fill(0, 0, 16, 16, c.rgb);
    TiledFrame frame(16, 16);
    frame.update(picture.view(), 1);
    const auto& planes = frame.planes();
    EXPECT_EQ(planes[0], c.y) << std::hex << c.rgb;
    // The planes follow each other: 256 bytes of Y for 16 × 16 pixels, then 64 of U, then 64 of V.
    EXPECT_EQ(planes[256], c.u) << std::hex << c.rgb;
    EXPECT_EQ(planes[256 + 64], c.v) << std::hex << c.rgb;
  }
}

TEST(TiledFrame, SendsEverythingFirstThenOnlyTheTilesChangedSinceTheReadersSequence) {
  Picture picture(100, 50);  // not a whole number of tiles either way
  TiledFrame frame(100, 50);
  // Cut tiles count as well: 100 / 16 rounds up to 7 columns and 50 / 16 to 4 rows.
  EXPECT_EQ(frame.update(picture.view(), 1), 7u * 4u);
  EXPECT_EQ(changes(frame, 0),
            (std::vector<Rectangle>{{0, 0, 100, 16}, {0, 16, 100, 16}, {0, 32, 100, 16}, {0, 48, 100, 2}}));
  EXPECT_EQ(frame.update(picture.view(), 2), 0u) << "the same picture changes nothing";
  EXPECT_TRUE(changes(frame, 1).empty());

  picture.fill(20, 20, 4, 4, 0xff0000);  // in one tile
  EXPECT_EQ(frame.update(picture.view(), 3), 1u);
  picture.fill(97, 48, 2, 2, 0x00ff00);  // in the corner tile, cut short both ways
  picture.fill(40, 0, 30, 2, 0x0000ff);  // across three tiles side by side
  // Columns 40 to 69 touch the tiles starting at 32, 48 and 64, and the corner adds the fourth.
  // The three neighbours come out as one rectangle 48 wide.
  EXPECT_EQ(frame.update(picture.view(), 4), 4u);
  EXPECT_EQ(changes(frame, 3), (std::vector<Rectangle>{{32, 0, 48, 16}, {96, 48, 4, 2}}));
  EXPECT_EQ(changes(frame, 2), (std::vector<Rectangle>{{32, 0, 48, 16}, {16, 16, 16, 16}, {96, 48, 4, 2}}))
      << "a reader further behind gets every change it missed";
  EXPECT_TRUE(changes(frame, 4).empty());
}

TEST(TiledFrame, ARectanglesRowsHoldThePlanesOfItsArea) {
  Picture picture(32, 16);
  picture.fill(16, 0, 16, 16, 0xffffff);
  TiledFrame frame(32, 16);
  frame.update(picture.view(), 1);
  picture.fill(0, 0, 16, 16, 0xff0000);
  frame.update(picture.view(), 2);
  std::vector<uint8_t> out;
  frame.append_changes_since(1, out);
  ASSERT_EQ(rectangles_of(out), (std::vector<Rectangle>{{0, 0, 16, 16}}));
  const uint8_t* rows = out.data() + 4 + 8;
  EXPECT_EQ(rows[0], 82);              // Y of red
  EXPECT_EQ(rows[16 * 16], 90);        // U
  EXPECT_EQ(rows[16 * 16 + 64], 240);  // V
  // In the top row of the Y plane, index 16 is the first pixel of the second tile.
  EXPECT_EQ(frame.planes()[16], 235) << "the white tile beside it is unchanged";
}

}  // namespace
}  // namespace talvane::screen_capture
