/*
 * Scales an image to the thumbnail box and returns it as a PNG data URL. The size is chosen first,
 * then the image is resampled in two passes, across and then down, and the result is encoded. Both
 * passes take their weights from axis_taps, which works them out once per axis instead of once per
 * pixel.
 */
#include "screen_capture/capture/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/base64.h"
#include "screen_capture/capture/png_encoder.h"

namespace talvane::screen_capture {

namespace {

// One source index and its share of a target pixel; the shares of one target add up to 1, apart
// from rounding.
struct Tap {
  uint32_t source;
  float weight;
};

// For each target index along one axis, the source indices it draws on.
std::vector<std::vector<Tap>> axis_taps(uint32_t source_length, uint32_t target_length) {
  std::vector<std::vector<Tap>> taps(target_length);
  const double scale = double(source_length) / double(target_length);
  for (uint32_t i = 0; i < target_length; ++i) {
    // Shrinking weighs each source pixel by how much of it the target covers. From 5 to 2 the
    // scale is 2.5, so target 0 takes sources 0, 1 and 2 with weights 0.4, 0.4 and 0.2.
    if (target_length < source_length) {
      const double start = i * scale;
      const double end = (i + 1) * scale;
      const auto first = uint32_t(std::floor(start));
      // The cap keeps a rounding error in end from reaching past the last source pixel.
      const auto last = std::min(source_length, uint32_t(std::ceil(end)));
      for (uint32_t j = first; j < last; ++j) {
        const double covered = std::min(end, double(j + 1)) - std::max(start, double(j));
        if (covered > 0) taps[i].push_back({j, float(covered / scale)});
      }
    } else {
      // Equal or larger targets blend two neighbours. From 2 to 4, target 1 has its centre at 0.25
      // and takes 0.75 of source 0 and 0.25 of source 1. Target 0 would land at -0.25 and is
      // clamped to the edge. At equal lengths the fraction is 0 and pixels are copied.
      const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(source_length - 1));
      const auto low = uint32_t(std::floor(centre));
      const auto high = std::min(low + 1, source_length - 1);
      const double fraction = centre - low;
      taps[i].push_back({low, float(1.0 - fraction)});
      if (fraction > 0) taps[i].push_back({high, float(fraction)});
    }
  }
  return taps;
}

}  // namespace

ImageSize fit_thumbnail_size(ImageSize image) {
  // The smaller ratio makes both sides fit and keeps the proportions; an image smaller than the
  // box is enlarged. Both lengths must be above zero, which encode_thumbnail checks.
  const double ratio = std::min(double(thumbnail_box.width) / image.width, double(thumbnail_box.height) / image.height);
  // At least 1, so a very thin image does not round down to nothing.
  const auto fitted = [ratio](uint32_t length) { return uint32_t(std::max(1.0, std::round(length * ratio))); };
  return {fitted(image.width), fitted(image.height)};
}

RgbaImage scale_area_average(const RgbaImage& image, ImageSize target) {
  const auto columns = axis_taps(image.width, target.width);
  const auto rows = axis_taps(image.height, target.height);

  // Rows first: every source row reduced to the target width.
  std::vector<float> narrowed(size_t{target.width} * image.height * 4, 0.0f);
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t* source_row = image.pixels.data() + size_t{y} * image.width * 4;
    float* out = narrowed.data() + size_t{y} * target.width * 4;
    for (uint32_t x = 0; x < target.width; ++x) {
      for (const Tap& tap : columns[x]) {
        const uint8_t* pixel = source_row + size_t{tap.source} * 4;
        for (int c = 0; c < 4; ++c) out[x * 4 + c] += pixel[c] * tap.weight;
      }
    }
  }

  RgbaImage scaled{target.width, target.height, std::vector<uint8_t>(size_t{target.width} * target.height * 4)};
  std::vector<float> sum(size_t{target.width} * 4);
  // The second pass mixes whole narrowed rows. Values stay float until here, so rounding to bytes
  // happens once.
  for (uint32_t y = 0; y < target.height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const Tap& tap : rows[y]) {
      const float* in = narrowed.data() + size_t{tap.source} * target.width * 4;
      for (size_t k = 0; k < sum.size(); ++k) sum[k] += in[k] * tap.weight;
    }
    uint8_t* out = scaled.pixels.data() + size_t{y} * target.width * 4;
    for (size_t k = 0; k < sum.size(); ++k) {
      out[k] = uint8_t(std::clamp(std::lround(sum[k]), 0L, 255L));
    }
  }
  return scaled;
}

std::optional<std::string> encode_thumbnail(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0) return std::nullopt;
  const RgbaImage scaled = scale_area_average(image, fit_thumbnail_size({image.width, image.height}));
  auto png = encode_png(scaled);
  if (!png) return std::nullopt;
  return "data:image/png;base64," + base64_encode(*png);
}

}  // namespace talvane::screen_capture
