/*
 * Checks the three steps from a captured picture to a thumbnail: choosing a size that fits the
 * box, scaling the pixels to it and encoding the result as a PNG data URL. The scaling cases use
 * tiny pictures whose results can be worked out by hand, while the encoding case runs the whole
 * path and decodes the URL again. Pictures are RGBA with four bytes a pixel, row after row.
 */
#include <gtest/gtest.h>

#include "screen_capture/capture/thumbnail.h"
#include "screen_capture/tests/png_decoding.h"

namespace talvane::screen_capture {
namespace {

RgbaImage solid(uint32_t width, uint32_t height, std::array<uint8_t, 4> colour) {
  RgbaImage image{width, height, {}};
  // The count is widened to size_t before multiplying, so a large picture cannot overflow 32 bits.
  for (size_t i = 0; i < size_t{width} * height; ++i) {
    image.pixels.insert(image.pixels.end(), colour.begin(), colour.end());
  }
  return image;
}

std::array<uint8_t, 4> pixel_at(const RgbaImage& image, uint32_t x, uint32_t y) {
  // In a picture 4 pixels wide, the pixel at x 1, y 2 starts at byte (2 × 4 + 1) × 4 = 36. The
  // caller must stay inside the picture, as nothing here checks it.
  const uint8_t* p = image.pixels.data() + (size_t{y} * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

struct FitCase {
  ImageSize capture;
  ImageSize thumbnail;
};

class FitThumbnailSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitThumbnailSize, FillsTheBoxOnOneSideKeepingTheShape) {
  EXPECT_EQ(fit_thumbnail_size(GetParam().capture), GetParam().thumbnail);
}

// The smaller of 960 / width and 540 / height sets the scale, and the other side is rounded: 1080
// × 1920 gives 1080 × 540 / 1920 = 303.75, so 304. A side is at least one pixel, as 10000 × 1
// would otherwise round 0.096 down to nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, FitThumbnailSize,
                         ::testing::Values(FitCase{{1920, 1080}, {960, 540}}, FitCase{{2560, 1440}, {960, 540}},
                                           FitCase{{3840, 2160}, {960, 540}}, FitCase{{1280, 1024}, {675, 540}},
                                           FitCase{{800, 600}, {720, 540}}, FitCase{{1080, 1920}, {304, 540}},
                                           FitCase{{100, 50}, {960, 480}}, FitCase{{1, 1}, {540, 540}},
                                           FitCase{{5000, 10}, {960, 2}}, FitCase{{10000, 1}, {960, 1}},
                                           FitCase{{1, 10000}, {1, 540}}));

TEST(ScaleAreaAverage, ShrinkingAveragesTheCoveredPixels) {
  // Columns black, white, black, white: halving the width gives mid grey.
  RgbaImage stripes{4, 1, {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}};
  const RgbaImage half = scale_area_average(stripes, {2, 1});
  // The mean of 0 and 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(pixel_at(half, 0, 0), (std::array<uint8_t, 4>{128, 128, 128, 255}));
  EXPECT_EQ(pixel_at(half, 1, 0), (std::array<uint8_t, 4>{128, 128, 128, 255}));
}

TEST(ScaleAreaAverage, ShrinkingByAFractionWeighsPartlyCoveredPixels) {
  // Three pixels into two: each target pixel covers 1.5 source pixels.
  RgbaImage ramp{3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}};
  const RgbaImage scaled = scale_area_average(ramp, {2, 1});
  EXPECT_EQ(pixel_at(scaled, 0, 0)[0], 30);   // (0 × 1 + 90 × 0.5) / 1.5
  EXPECT_EQ(pixel_at(scaled, 1, 0)[0], 150);  // (90 × 0.5 + 180 × 1) / 1.5
}

TEST(ScaleAreaAverage, EnlargingBlendsNeighboursByPosition) {
  RgbaImage pair{2, 1, {0, 0, 0, 255, 200, 200, 200, 255}};
  const RgbaImage wide = scale_area_average(pair, {4, 1});
  // Centres at 0.25 - 0.5, 0.75 - 0.5, 1.25 - 0.5, 1.75 - 0.5 in source pixels.
  EXPECT_EQ(pixel_at(wide, 0, 0)[0], 0);
  // The centre lies at 0.25, a quarter of the way from 0 to 200, hence 50. The outer centres,
  // -0.25 and 1.25, fall outside the source centres and take the edge pixels unchanged.
  EXPECT_EQ(pixel_at(wide, 1, 0)[0], 50);
  EXPECT_EQ(pixel_at(wide, 2, 0)[0], 150);
  EXPECT_EQ(pixel_at(wide, 3, 0)[0], 200);
}

TEST(ScaleAreaAverage, KeepsASolidColourInBothDirections) {
  const RgbaImage image = solid(37, 23, {12, 200, 99, 255});
  // The sizes shrink, enlarge and keep the picture. The last pixel is the one compared, since an
  // error in the covered area would show at the far edge.
  for (ImageSize target : {ImageSize{5, 3}, ImageSize{960, 540}, ImageSize{37, 23}}) {
    const RgbaImage scaled = scale_area_average(image, target);
    ASSERT_EQ(scaled.width, target.width);
    ASSERT_EQ(scaled.height, target.height);
    EXPECT_EQ(pixel_at(scaled, target.width - 1, target.height - 1), (std::array<uint8_t, 4>{12, 200, 99, 255}));
  }
}

TEST(EncodeThumbnail, GivesAPngDataUrlOfTheFittedSize) {
  const RgbaImage capture = solid(1280, 1024, {255, 0, 0, 255});
  const auto url = encode_thumbnail(capture);
  ASSERT_TRUE(url);
  const auto decoded = testing::decode_png_data_url(*url);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 675u);
  EXPECT_EQ(decoded->height, 540u);
  // PNG is lossless, so the colour must come back exactly.
  EXPECT_EQ(pixel_at(*decoded, 300, 300), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

TEST(EncodeThumbnail, GivesNothingForAnEmptyImage) { EXPECT_FALSE(encode_thumbnail(RgbaImage{})); }

}  // namespace
}  // namespace talvane::screen_capture
