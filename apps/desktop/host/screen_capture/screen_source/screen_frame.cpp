#include "screen_capture/screen_source/screen_frame.h"

#include <cstring>

namespace talvane::screen_capture {

namespace {

void put_word(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> screen_frame_bytes(const RgbaImage* image, uint32_t sequence, uint32_t flags) {
  const std::size_t pixels = image ? image->pixels.size() : 0;
  std::vector<uint8_t> bytes(screen_frame_header_bytes + pixels);
  put_word(bytes.data(), image ? image->width : 0);
  put_word(bytes.data() + 4, image ? image->height : 0);
  put_word(bytes.data() + 8, sequence);
  put_word(bytes.data() + 12, flags);
  if (pixels) std::memcpy(bytes.data() + screen_frame_header_bytes, image->pixels.data(), pixels);
  return bytes;
}

}  // namespace talvane::screen_capture
