#pragma once
// Payloads of "system-audio-config" and "system-audio-data".
#include <nlohmann/json.hpp>
#include <span>

#include "screen_capture/system_audio/audio_format.h"

namespace talvane::screen_capture {

inline constexpr const char* system_audio_config_event = "system-audio-config";
inline constexpr const char* system_audio_data_event = "system-audio-data";

// {"channels": …, "sampleRate": …}
nlohmann::json config_payload(AudioFormat format);

// The samples as numbers, each the shortest text that reads back as the same
// 32-bit float; a non-finite sample as null.
nlohmann::json chunk_payload(std::span<const float> samples);

}  // namespace talvane::screen_capture
