#pragma once
// Frames travel to the page as JPEG: a 1280×800 frame is about a tenth of its raw size,
// which is what the app's scheme can carry 30 times a second.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "screen_capture/capture/rgba_image.h"

namespace talvane::screen_capture {

inline constexpr int screen_frame_jpeg_quality = 80;

// Nothing when libjpeg refuses.
std::optional<std::vector<uint8_t>> encode_jpeg(const RgbaImage& image, int quality = screen_frame_jpeg_quality);

// For tests and checks: the JPEG back as RGBA, or nothing when it is not one.
std::optional<RgbaImage> decode_jpeg(std::span<const uint8_t> bytes);

}  // namespace talvane::screen_capture
