#pragma once
#include <memory>

#include "lib/capture_service.h"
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

 private:
  std::shared_ptr<screen_capture::ScreenSource> screen_;
};

}  // namespace talvane
