#pragma once
#include <memory>

#include "lib/capture_service.h"
#include "screen_capture/microphone/microphone_stream.h"
#include "screen_capture/screen_source/screen_source.h"

namespace talvane {

// The dispatcher's capture commands on the platform's native capture.
class NativeCapture final : public CaptureService {
 public:
  explicit NativeCapture(std::shared_ptr<screen_capture::ScreenSource> screen) : screen_(std::move(screen)) {}
  Result<nlohmann::ordered_json> list_capture_sources() override;
  Status start_system_audio(framework::App& app) override;
  Status stop_system_audio(framework::App& app) override;
  Result<nlohmann::json> start_screen_source(const std::string& source_id, unsigned frame_rate) override;
  Status stop_screen_source() override;
  Result<nlohmann::json> start_microphone(const std::string& window, const std::string& label) override;
  Result<nlohmann::json> take_microphone_packets(const std::string& window) override;
  Status pause_microphone(const std::string& window, bool paused) override;
  Result<nlohmann::json> stop_microphone(const std::string& window) override;

 private:
  std::shared_ptr<screen_capture::ScreenSource> screen_;
  Result<screen_capture::MicrophoneStream*> microphone_of(const std::string& window);

  // One recording at a time, for the window that started it; commands run on the main thread.
  std::unique_ptr<screen_capture::MicrophoneStream> microphone_;
  std::string microphone_window_;
};

}  // namespace talvane
