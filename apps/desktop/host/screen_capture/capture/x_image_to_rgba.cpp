/*
 * Reads an area of a drawable from the X server and converts it to opaque 8-bit RGBA. The colour
 * masks of the image drive the conversion, so channel order and depth may vary.
 */
#include "screen_capture/capture/x_image_to_rgba.h"

#include <bit>
#include <cstring>

#include "screen_capture/capture/x11_handles.h"
#include "screen_capture/capture/x_error_trap.h"

namespace talvane::screen_capture {

namespace {

// Position and range of one colour mask: 0xf800 gives shift 11 and max 31.
struct Channel {
  int shift = 0;
  unsigned long max = 0;

  explicit Channel(unsigned long mask) : shift(std::countr_zero(mask)), max(mask >> std::countr_zero(mask)) {}

  uint8_t read(unsigned long pixel, unsigned long mask) const {
    const unsigned long value = (pixel & mask) >> shift;
    // Scales to 0..255, rounding to nearest: with max 31, a value of 16 gives (4080 + 15) / 31 =
    // 132, and 31 gives 255.
    return max == 255 ? uint8_t(value) : uint8_t((value * 255 + max / 2) / max);
  }
};

}  // namespace

std::optional<RgbaImage> x_image_to_rgba(XImage& image) {
  // Must come before the channels are built: a zero mask would give a shift as wide as the type
  // and a max to divide by.
  if (image.red_mask == 0 || image.green_mask == 0 || image.blue_mask == 0) return std::nullopt;
  const Channel red(image.red_mask), green(image.green_mask), blue(image.blue_mask);
  // When the pixels already have the host's byte order they are copied as words, sparing a
  // XGetPixel call for each one.
  const bool native_32 = image.bits_per_pixel == 32 &&
                         image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  RgbaImage rgba{unsigned(image.width), unsigned(image.height),
                 std::vector<uint8_t>(size_t(image.width) * image.height * 4)};
  uint8_t* out = rgba.pixels.data();
  for (int y = 0; y < image.height; ++y) {
    // Rows are bytes_per_line apart, which may include padding beyond the width.
    const char* row = image.data + size_t(y) * image.bytes_per_line;
    for (int x = 0; x < image.width; ++x, out += 4) {
      unsigned long pixel;
      if (native_32) {
        uint32_t word;
        std::memcpy(&word, row + size_t(x) * 4, 4);
        pixel = word;
      } else {
        pixel = XGetPixel(&image, x, y);
      }
      out[0] = red.read(pixel, image.red_mask);
      out[1] = green.read(pixel, image.green_mask);
      out[2] = blue.read(pixel, image.blue_mask);
      out[3] = 255;
    }
  }
  return rgba;
}

std::optional<RgbaImage> capture_drawable(Display* display, Drawable drawable, int x, int y, unsigned width,
                                          unsigned height) {
  XErrorTrap trap(display);
  ImageHandle image(XGetImage(display, drawable, x, y, width, height, AllPlanes, ZPixmap));
  if (trap.take_error() || !image) return std::nullopt;
  return x_image_to_rgba(*image);
}

}  // namespace talvane::screen_capture
