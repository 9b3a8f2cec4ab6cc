/*
 * Encodes mono samples with LAME and gathers the MP3 bytes in out_. add appends to out_, take
 * empties it at any point between adds, and finish flushes what LAME still holds and returns
 * whatever was not yet taken. LAME carries state from one add to the next, so one encoder serves
 * one stream.
 */
#include "voices/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace talvane::voices {

Mp3Encoder::Mp3Encoder(int sample_rate) : lame_(lame_init()) {
  if (lame_ == nullptr) throw std::runtime_error("LAME could not start");
  lame_set_in_samplerate(lame_, sample_rate);
  lame_set_out_samplerate(lame_, sample_rate);
  lame_set_num_channels(lame_, 1);
  lame_set_mode(lame_, MONO);
  lame_set_brate(lame_, 64);
  lame_set_VBR(lame_, vbr_off);
  // The tag frame sits at the start of a stream but is filled in at its end, too late for bytes
  // take has handed over.
  lame_set_bWriteVbrTag(lame_, 0);
  if (lame_init_params(lame_) < 0) {
    // A constructor that throws runs no destructor, so the handle is closed here.
    lame_close(lame_);
    throw std::runtime_error("LAME refused the MP3 settings");
  }
}

Mp3Encoder::~Mp3Encoder() { lame_close(lame_); }

void Mp3Encoder::add(const std::vector<int16_t>& samples) {
  constexpr size_t kPiece = 8192;
  // LAME's worst case is 1.25 bytes a sample plus 7200: 17440 bytes for a full piece.
  std::vector<unsigned char> buffer(kPiece * 5 / 4 + 7200);
  for (size_t at = 0; at < samples.size(); at += kPiece) {
    const size_t count = std::min(kPiece, samples.size() - at);
    // Mono: the right channel is not read.
    const int written = lame_encode_buffer(lame_, samples.data() + at, nullptr, static_cast<int>(count), buffer.data(),
                                           static_cast<int>(buffer.size()));
    if (written < 0) throw std::runtime_error("LAME could not encode the audio");
    out_.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
  }
}

std::string Mp3Encoder::take() { return std::exchange(out_, {}); }

std::string Mp3Encoder::finish() {
  std::vector<unsigned char> buffer(7200);
  const int written = lame_encode_flush(lame_, buffer.data(), static_cast<int>(buffer.size()));
  if (written < 0) throw std::runtime_error("LAME could not end the MP3 stream");
  out_.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
  return take();
}

std::string encode_mp3(int sample_rate, const std::vector<int16_t>& samples) {
  Mp3Encoder encoder(sample_rate);
  encoder.add(samples);
  return encoder.finish();
}

}  // namespace talvane::voices
