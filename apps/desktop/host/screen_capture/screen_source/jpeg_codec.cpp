/*
 * Packs RGBA pixels into JPEG and back through libjpeg's memory source and sink. Two inner
 * functions hold the libjpeg calls and report success as a bool, while the outer ones check the
 * input and own the buffers. A fatal libjpeg error leaves through longjmp, which runs no
 * destructors, so each inner function sets its return point before it creates the codec object and
 * keeps only plain locals of its own.
 */
#include "screen_capture/screen_source/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace talvane::screen_capture {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the call below, where only plain values are live.
struct ErrorJump {
  // Must stay the first member: libjpeg hands back a pointer to this manager, and jump_back casts
  // it to the whole ErrorJump.
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void jump_back(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1); }

bool compress(const RgbaImage& image, int quality, unsigned char** out, unsigned long* size) {
  // Zeroed, so that the destroy call after a jump is harmless even when creating the object is
  // what failed.
  jpeg_compress_struct info{};
  ErrorJump errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jump_back;
  if (setjmp(errors.back)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = image.width;
  info.image_height = image.height;
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on the input colour space, so that is set before; they also overwrite
  // quality and DCT method, so those come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.dct_method = JDCT_IFAST;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() + size_t(info.next_scanline) * image.width * 4);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

bool decompress(std::span<const uint8_t> bytes, RgbaImage& image) {
  jpeg_decompress_struct info{};
  ErrorJump errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jump_back;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header picks a default output colour space, so this one must follow it and come
  // before decompression starts. Alpha, which JPEG doesn't carry, comes out as 255.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  image.width = info.output_width;
  image.height = info.output_height;
  image.pixels.resize(size_t(image.width) * image.height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + size_t(info.output_scanline) * image.width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> encode_jpeg(const RgbaImage& image, int quality) {
  // The rows are read by pointer arithmetic alone, so the buffer must match the size exactly:
  // 1280×800 needs 4,096,000 bytes.
  if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height * 4)
    return std::nullopt;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool done = compress(image, quality, &out, &size);
  std::optional<std::vector<uint8_t>> bytes;
  if (done && out) bytes.emplace(out, out + size);
  // libjpeg allocated this buffer with malloc, hence free rather than delete, and only after the
  // bytes are copied out.
  std::free(out);
  return bytes;
}

std::optional<RgbaImage> decode_jpeg(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  RgbaImage image;
  if (!decompress(bytes, image)) return std::nullopt;
  return image;
}

}  // namespace talvane::screen_capture
