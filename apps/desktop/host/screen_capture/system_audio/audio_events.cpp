#include "screen_capture/system_audio/audio_events.h"

#include <charconv>
#include <cmath>

namespace talvane::screen_capture {

namespace {

// The JSON writer prints doubles; widening 0.1f directly would print
// 0.10000000149011612, so go through the float's own shortest decimal form.
nlohmann::json sample_value(float sample) {
  if (!std::isfinite(sample)) return nullptr;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, sample);
  double value = sample;
  std::from_chars(text, written.ptr, value);
  return value;
}

}  // namespace

nlohmann::json config_payload(AudioFormat format) {
  return {{"channels", format.channels}, {"sampleRate", format.sample_rate}};
}

nlohmann::json chunk_payload(std::span<const float> samples) {
  nlohmann::json array = nlohmann::json::array();
  auto& values = array.get_ref<nlohmann::json::array_t&>();
  values.reserve(samples.size());
  for (float sample : samples) values.push_back(sample_value(sample));
  return array;
}

}  // namespace talvane::screen_capture
