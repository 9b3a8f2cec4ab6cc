#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef struct lame_global_struct lame_global_flags;

namespace talvane::voices {

// Mono 16-bit PCM to MP3 (LAME, constant 64 kbit/s), fed piece by piece.
class Mp3Encoder {
 public:
  explicit Mp3Encoder(int sample_rate);
  Mp3Encoder(const Mp3Encoder&) = delete;
  Mp3Encoder& operator=(const Mp3Encoder&) = delete;
  ~Mp3Encoder();

  void add(const std::vector<int16_t>& samples);
  // The encoded bytes so far, handed over once.
  std::string take();
  // Ends the stream; returns the last bytes.
  std::string finish();

 private:
  lame_global_flags* lame_ = nullptr;
  std::string out_;
};

// One whole clip.
std::string encode_mp3(int sample_rate, const std::vector<int16_t>& samples);

}  // namespace talvane::voices
