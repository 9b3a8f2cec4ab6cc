/*
 * Compresses a whole buffer with Brotli in one call, into a vector sized for the worst case and
 * then cut to length.
 */
#include "context/assets/tools/brotli_encode.h"

#include <brotli/encode.h>

#include <stdexcept>

namespace talvane::embed {

std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> contents, int quality) {
  // Zero means that the bound does not fit in size_t.
  std::size_t size = BrotliEncoderMaxCompressedSize(contents.size());
  if (size == 0) throw std::runtime_error("file too large to compress");
  std::vector<std::uint8_t> out(size);
  // size goes in as the capacity and comes out as the number of bytes written.
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, contents.size(), contents.data(),
                             &size, out.data()))
    throw std::runtime_error("Brotli compression failed");
  out.resize(size);
  return out;
}

}  // namespace talvane::embed
