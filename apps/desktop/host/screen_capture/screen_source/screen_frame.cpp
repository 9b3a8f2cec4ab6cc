/*
 * Writes the header's words byte by byte, lowest first, whatever the machine's byte order: a width
 * of 1280 becomes 0, 5, 0, 0.
 */
#include "screen_capture/screen_source/screen_frame.h"

namespace talvane::screen_capture {

void append_screen_frame_header(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t sequence,
                                uint32_t flags) {
  for (uint32_t word : {width, height, sequence, flags})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
}

}  // namespace talvane::screen_capture
