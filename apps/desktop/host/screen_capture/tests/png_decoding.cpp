/*
 * Strips the data URL prefix, decodes the base64 and lets libpng's simplified API unpack the
 * picture, giving nothing at the first step that fails.
 */
#include "screen_capture/tests/png_decoding.h"

#include <png.h>

#include <vector>

#include "framework/core/base64.h"

namespace talvane::screen_capture::testing {

std::optional<RgbaImage> decode_png_data_url(const std::string& url) {
  const std::string prefix = "data:image/png;base64,";
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  if (url.rfind(prefix, 0) != 0) return std::nullopt;
  const auto bytes = base64_decode(url.substr(prefix.size()));
  if (!bytes) return std::nullopt;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) return std::nullopt;
  // Must stand between the two libpng calls: the first fills in the file's own format, and this
  // asks the second to convert to four bytes a pixel. PNG_IMAGE_SIZE depends on it too.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage decoded{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

}  // namespace talvane::screen_capture::testing
