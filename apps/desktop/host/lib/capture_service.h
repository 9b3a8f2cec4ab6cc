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
};

}  // namespace talvane
