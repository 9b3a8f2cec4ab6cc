#pragma once
#include "lib/capture_service.h"

namespace talvane {

// The dispatcher's capture commands on the platform's native capture.
class NativeCapture final : public CaptureService {
 public:
  Result<nlohmann::ordered_json> list_capture_sources() override;
  Status start_system_audio(framework::App& app) override;
  Status stop_system_audio(framework::App& app) override;
};

}  // namespace talvane
