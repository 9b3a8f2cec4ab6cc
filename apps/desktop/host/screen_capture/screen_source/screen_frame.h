#pragma once
// One frame as the pages fetch it: a 16-byte header of little-endian 32-bit words
// (width, height, sequence, flags), then the picture as a JPEG. Sequence 0 means no frame
// yet (the header alone); flag bit 0 means the source has ended (its window is gone).
#include <cstdint>
#include <span>
#include <vector>

namespace talvane::screen_capture {

inline constexpr uint32_t screen_frame_ended = 1;
inline constexpr std::size_t screen_frame_header_bytes = 16;

// `jpeg` may be empty (no frame, or the end).
std::vector<uint8_t> screen_frame_bytes(uint32_t width, uint32_t height, uint32_t sequence, uint32_t flags,
                                        std::span<const uint8_t> jpeg = {});

}  // namespace talvane::screen_capture
