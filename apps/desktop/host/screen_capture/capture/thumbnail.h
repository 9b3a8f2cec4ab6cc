#pragma once
// Thumbnails fitted into 960 × 540, aspect ratio kept, small images enlarged.
#include <cstdint>
#include <optional>
#include <string>

#include "screen_capture/capture/rgba_image.h"

namespace talvane::screen_capture {

struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const ImageSize&) const = default;
};

inline constexpr ImageSize thumbnail_box{960, 540};

// The largest size inside the box with the image's aspect ratio, at least 1 × 1.
ImageSize fit_thumbnail_size(ImageSize image);

// Area-averaging: shrinking averages the source pixels a target pixel covers;
// enlarging blends the two nearest source pixels by position.
RgbaImage scale_area_average(const RgbaImage& image, ImageSize target);

// "data:image/png;base64,…" of the fitted image, or nothing when it cannot be encoded.
std::optional<std::string> encode_thumbnail(const RgbaImage& image);

}  // namespace talvane::screen_capture
