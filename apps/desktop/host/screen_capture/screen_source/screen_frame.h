#pragma once
// One frame as the pages fetch it: a 16-byte header of little-endian 32-bit words
// (width, height, sequence, flags), then width × height RGBA pixels. Sequence 0 means no
// frame yet; flag bit 0 means the source has ended (its window is gone).
#include <cstdint>
#include <vector>

#include "screen_capture/capture/rgba_image.h"

namespace talvane::screen_capture {

inline constexpr uint32_t screen_frame_ended = 1;
inline constexpr std::size_t screen_frame_header_bytes = 16;

std::vector<uint8_t> screen_frame_bytes(const RgbaImage* image, uint32_t sequence, uint32_t flags);

}  // namespace talvane::screen_capture
