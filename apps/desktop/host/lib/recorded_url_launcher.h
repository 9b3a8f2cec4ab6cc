#pragma once
#include "framework/core/test_hooks.h"
#include "framework/plugins/opener/url_launcher.h"

namespace talvane {

// Test builds: notes the link in the probe instead of opening a browser.
class RecordedUrlLauncher final : public framework::UrlLauncher {
 public:
  Status launch(const std::string& url) override {
    test_hooks::probe({{"probe", "url-launched"}, {"url", url}});
    return ok();
  }
};

}  // namespace talvane
