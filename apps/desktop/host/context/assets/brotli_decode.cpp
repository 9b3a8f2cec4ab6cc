/*
 * Decodes one stored file by feeding Brotli's streaming decoder in small pieces and appending each
 * piece of output to a growing vector. Bad data gives an empty result, while failure to create the
 * decoder throws. The decoder is held by a unique_ptr, so it is released on every way out, a
 * throwing insert included.
 */
#include "context/assets/brotli_decode.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace talvane {
namespace {

constexpr std::size_t kChunk = 4096;

struct DecoderDeleter {
  void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stored) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) throw std::bad_alloc();

  std::vector<std::uint8_t> out;
  out.reserve(stored.size());
  std::array<std::uint8_t, kChunk> buffer;
  std::size_t consumed = 0;

  for (;;) {
    // The input is read at most one chunk at a time.
    const std::size_t offered = std::min(kChunk, stored.size() - consumed);
    const std::uint8_t* next_in = stored.data() + consumed;
    std::size_t avail_in = offered;
    BrotliDecoderResult result;
    do {
      std::uint8_t* next_out = buffer.data();
      std::size_t avail_out = buffer.size();
      result = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
      // The decoder has moved next_out past what it wrote, so this range is exactly the output of
      // one call, possibly empty.
      out.insert(out.end(), buffer.data(), next_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // Only bytes really read are counted: 5,000 stored bytes are offered as 4,096 and then 904 if
    // the first piece is used up.
    consumed += offered - avail_in;

    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // One file is exactly one stream; anything after it means damage.
        if (consumed != stored.size()) return std::nullopt;
        return out;
      // Empty input ends here too: nothing is offered, the decoder wants more, and 0 equals the
      // size. Without that test the loop would never end.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == stored.size()) return std::nullopt;  // cut short
        break;
      default:
        return std::nullopt;
    }
  }
}

}  // namespace talvane
