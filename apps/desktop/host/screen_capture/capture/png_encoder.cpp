/*
 * Compresses an RGBA image into a PNG held in memory. encode_png checks the buffer and prepares
 * row pointers, write_png drives libpng, and append_bytes collects what it produces. A libpng
 * error jumps back to the setjmp in write_png, which frees the libpng structs and returns false,
 * and the caller gets an empty optional.
 */
#include "screen_capture/capture/png_encoder.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace talvane::screen_capture {

namespace {

struct PngOutput {
  std::vector<uint8_t> bytes;
  bool out_of_memory = false;
};

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  // A C++ exception must not travel through libpng's C frames, so a failed insert is kept as a
  // flag and raised again as a libpng error.
  try {
    output->bytes.insert(output->bytes.end(), data, data + length);
  } catch (...) {
    output->out_of_memory = true;
  }
  // Raised outside the catch: libpng leaves through longjmp.
  if (output->out_of_memory) png_error(png, "out of memory");
}

// Memory needs no flush, but with a null callback libpng may fall back to its own, which treats
// the output pointer as a FILE.
void ignore_flush(png_structp) {}

// Everything with a destructor lives in the caller, so longjmp skips none.
bool write_png(const RgbaImage& image, const std::vector<png_bytep>& rows, PngOutput& output) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &output, append_bytes, ignore_flush);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> encode_png(const RgbaImage& image) {
  // The row pointers below rely on this exact size: 2 by 3 pixels need 24 bytes. size_t keeps the
  // product from wrapping at 32 bits.
  if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t{image.width} * image.height * 4) {
    return std::nullopt;
  }
  std::vector<png_bytep> rows(image.height);
  for (uint32_t y = 0; y < image.height; ++y) {
    // libpng's type is not const, but writing only reads the rows.
    rows[y] = const_cast<png_bytep>(image.pixels.data() + size_t{y} * image.width * 4);
  }
  PngOutput output;
  if (!write_png(image, rows, output)) return std::nullopt;
  return std::move(output.bytes);
}

}  // namespace talvane::screen_capture
