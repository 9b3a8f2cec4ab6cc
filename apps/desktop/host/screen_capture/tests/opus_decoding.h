#pragma once
// Decodes a mono Opus track's packets back to 48 kHz samples, its pre-skip dropped.
#include <string>
#include <vector>

namespace talvane::screen_capture::testing {

// Empty (with `failure` set) when a packet does not decode.
std::vector<float> decode_opus(const std::string& header, const std::vector<std::string>& packets,
                               std::string& failure);

}  // namespace talvane::screen_capture::testing
