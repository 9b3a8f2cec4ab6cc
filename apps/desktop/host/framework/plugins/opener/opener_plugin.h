#pragma once
#include <memory>

#include "framework/core/plugin.h"
#include "framework/plugins/opener/url_launcher.h"

namespace talvane::framework {

// Opens links that the opener's URL scope allows with the system's default handler.
class OpenerPlugin final : public Plugin {
 public:
  explicit OpenerPlugin(std::unique_ptr<UrlLauncher> launcher = std::make_unique<GioUrlLauncher>());

  std::string name() const override { return "opener"; }
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

 private:
  std::unique_ptr<UrlLauncher> launcher_;
};

}  // namespace talvane::framework
