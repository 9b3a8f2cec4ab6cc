#include "screen_capture/tests/png_decoding.h"

#include <png.h>

#include <vector>

namespace talvane::screen_capture::testing {

std::optional<std::string> base64_decode(const std::string& text) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      uint32_t value = 0;
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
      } else {
        const auto found = alphabet.find(c);
        if (found == std::string::npos || padding) return std::nullopt;
        value = uint32_t(found);
      }
      group = (group << 6) | value;
    }
    bytes += char(group >> 16);
    if (padding < 2) bytes += char((group >> 8) & 0xff);
    if (padding < 1) bytes += char(group & 0xff);
  }
  return bytes;
}

std::optional<RgbaImage> decode_png_data_url(const std::string& url) {
  const std::string prefix = "data:image/png;base64,";
  if (url.rfind(prefix, 0) != 0) return std::nullopt;
  const auto bytes = base64_decode(url.substr(prefix.size()));
  if (!bytes) return std::nullopt;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  RgbaImage decoded{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

}  // namespace talvane::screen_capture::testing
