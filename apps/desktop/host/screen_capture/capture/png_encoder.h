#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "screen_capture/capture/rgba_image.h"

namespace talvane::screen_capture {

// An 8-bit RGBA PNG in memory, fast compression with adaptive row filters;
// nothing when libpng refuses.
std::optional<std::vector<uint8_t>> encode_png(const RgbaImage& image);

}  // namespace talvane::screen_capture
