#pragma once
#include <cstdint>

namespace talvane::screen_capture {

// The shape of a capture stream's samples (always 32-bit float, interleaved).
struct AudioFormat {
  uint32_t sample_rate = 0;
  uint16_t channels = 0;
  bool operator==(const AudioFormat&) const = default;
};

}  // namespace talvane::screen_capture
