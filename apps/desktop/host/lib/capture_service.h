#pragma once
// What the dispatcher asks of native capture; the real one lives in
// screen_capture/, tests give their own.
#include <nlohmann/json.hpp>

#include "framework/core/app.h"

namespace talvane {

class CaptureService {
 public:
  virtual ~CaptureService() = default;
  virtual Result<nlohmann::ordered_json> list_capture_sources() = 0;
  // Both take the managed capture state from the application.
  virtual Status start_system_audio(framework::App& app) = 0;
  virtual Status stop_system_audio(framework::App& app) = 0;
  // The host's own screen source: {width, height, url} of the picked source's frame stream once its first
  // frame is in.
  virtual Result<nlohmann::json> start_screen_source(const std::string& source_id, unsigned frame_rate) = 0;
  virtual Status stop_screen_source() = 0;
  // The microphone the pages call `label`, recorded and encoded to Opus by the host for the
  // window `window` alone: {sampleRate, channels, frameSamples, header} once it runs; its
  // packets as the page takes them ({first, packets, failure}); the rest of them at the stop.
  virtual Result<nlohmann::json> start_microphone(const std::string& window, const std::string& label) = 0;
  virtual Result<nlohmann::json> take_microphone_packets(const std::string& window) = 0;
  virtual Status pause_microphone(const std::string& window, bool paused) = 0;
  virtual Result<nlohmann::json> stop_microphone(const std::string& window) = 0;
};

}  // namespace talvane
