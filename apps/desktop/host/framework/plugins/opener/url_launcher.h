#pragma once
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

// Hands a URL to the system's default handler. Tests record the call instead.
class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  virtual Status launch(const std::string& url) = 0;
};

// Through GIO's default handler for the URL's scheme; no shell is involved.
class GioUrlLauncher final : public UrlLauncher {
 public:
  Status launch(const std::string& url) override;
};

}  // namespace talvane::framework
