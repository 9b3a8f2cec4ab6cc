#include "screen_capture/screen_source/screen_frame.h"

#include <cstring>

namespace talvane::screen_capture {

namespace {

void put_word(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> screen_frame_bytes(uint32_t width, uint32_t height, uint32_t sequence, uint32_t flags,
                                        std::span<const uint8_t> jpeg) {
  std::vector<uint8_t> bytes(screen_frame_header_bytes + jpeg.size());
  put_word(bytes.data(), width);
  put_word(bytes.data() + 4, height);
  put_word(bytes.data() + 8, sequence);
  put_word(bytes.data() + 12, flags);
  if (!jpeg.empty()) std::memcpy(bytes.data() + screen_frame_header_bytes, jpeg.data(), jpeg.size());
  return bytes;
}

}  // namespace talvane::screen_capture
