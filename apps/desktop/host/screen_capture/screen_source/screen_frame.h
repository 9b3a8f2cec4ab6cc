#pragma once
// One message of a screen source's stream: a 16-byte header of little-endian 32-bit words
// (width, height, sequence, flags), then what changed since the last message the reader got
// (TiledFrame::append_changes_since: rectangles of I420). Sequences grow; a gap says frames
// were captured that the reader never got. Flag bit 0 means the source has ended (its window
// is gone) and nothing follows.
#include <cstdint>
#include <vector>

namespace talvane::screen_capture {

inline constexpr uint32_t screen_frame_ended = 1;
inline constexpr std::size_t screen_frame_header_bytes = 16;

// Appends the header.
void append_screen_frame_header(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t sequence,
                                uint32_t flags);

}  // namespace talvane::screen_capture
