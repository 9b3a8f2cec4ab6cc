#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace talvane::speech {

// The file could not be turned into audio; the text says why, for the user.
struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DecodeProgress {
  double decoded_seconds = 0;
  std::optional<double> total_seconds;  // when the container tells
};

// Decodes any recording GStreamer can read (WebM/Opus, MP4/AAC, WAV, MP3, …)
// to 16 kHz mono 16-bit samples, handed over in pieces as they come. Video
// streams are skipped without decoding. Returns the audio's length in
// seconds; throws DecodeError when the file has no readable audio. `keep_going`
// is asked between pieces; false stops early (the result is then partial).
double decode_audio_file(
    const std::string& path, const std::function<void(std::span<const int16_t>, const DecodeProgress&)>& take,
    const std::function<bool()>& keep_going = [] { return true; });

}  // namespace talvane::speech
