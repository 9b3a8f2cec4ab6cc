/*
 * Checks the header, feeds the packets in order through one decoder, whose state carries over from
 * packet to packet, and cuts the pre-skip off the joined samples at the end.
 */
#include "screen_capture/tests/opus_decoding.h"

#include <opus.h>

#include <memory>

namespace talvane::screen_capture::testing {

std::vector<float> decode_opus(const std::string& header, const std::vector<std::string>& packets,
                               std::string& failure) {
  if (header.size() < 19 || header.compare(0, 8, "OpusHead") != 0) {
    failure = "not an OpusHead";
    return {};
  }
  // The pre-skip is a little-endian 16-bit count at 48 kHz: bytes 0x38 0x01 give 56 + 256 = 312
  // samples. Going through uint8_t keeps a byte above 127 from being sign-extended.
  const auto pre_skip = size_t(uint8_t(header[10])) | size_t(uint8_t(header[11])) << 8;
  int status = OPUS_OK;
  std::unique_ptr<OpusDecoder, void (*)(OpusDecoder*)> decoder(opus_decoder_create(48000, 1, &status),
                                                               opus_decoder_destroy);
  if (status != OPUS_OK) {
    failure = opus_strerror(status);
    return {};
  }
  std::vector<float> samples;
  // 5760 samples are 120 ms at 48 kHz, the longest an Opus packet can last, so one buffer serves
  // every packet.
  std::vector<float> frame(5760);
  for (const auto& packet : packets) {
    const int decoded = opus_decode_float(decoder.get(), reinterpret_cast<const unsigned char*>(packet.data()),
                                          opus_int32(packet.size()), frame.data(), int(frame.size()), 0);
    if (decoded < 0) {
      failure = opus_strerror(decoded);
      return {};
    }
    samples.insert(samples.end(), frame.begin(), frame.begin() + decoded);
  }
  // With fewer samples than the pre-skip, min keeps the end in range and the result is empty with
  // no failure set.
  samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(std::min(pre_skip, samples.size())));
  return samples;
}

}  // namespace talvane::screen_capture::testing
