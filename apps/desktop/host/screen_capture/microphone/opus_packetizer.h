#pragma once
// Mono 48 kHz samples to Opus packets of 20 ms, the form a WebM audio track holds.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/core/result.h"

struct OpusEncoder;

namespace talvane::screen_capture {

class OpusPacketizer {
 public:
  static constexpr uint32_t sample_rate = 48000;
  static constexpr size_t frame_samples = sample_rate / 50;

  static Result<OpusPacketizer> create(int bits_per_second);

  // Encodes every whole frame; the rest waits for the next samples. False once encoding failed.
  bool append(std::span<const float> samples);
  // Encodes the part frame left, padded with silence; a packet's worth of sound is never dropped.
  bool finish();

  // The packets made since the last call, oldest first.
  std::vector<std::string> take();
  // Every packet made so far, taken or not: the index of the next one.
  uint64_t packets_made() const { return made_; }
  // Why encoding stopped, empty while it goes on.
  const std::string& failure() const { return failure_; }

  // The track's OpusHead: one channel, the encoder's look-ahead as pre-skip, 48 kHz.
  std::string header() const;

 private:
  struct EncoderFree {
    void operator()(OpusEncoder* encoder) const;
  };

  explicit OpusPacketizer(std::unique_ptr<OpusEncoder, EncoderFree> encoder, int lookahead);
  bool encode_frame(const float* frame);

  std::unique_ptr<OpusEncoder, EncoderFree> encoder_;
  int lookahead_;
  std::vector<float> pending_;
  std::vector<std::string> packets_;
  uint64_t made_ = 0;
  std::string failure_;
};

}  // namespace talvane::screen_capture
