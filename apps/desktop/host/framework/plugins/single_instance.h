#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/core/plugin.h"

namespace talvane::framework {

class DeepLinkPlugin;

// One running instance per user. A later start hands its arguments and working
// directory to the first over a socket only this user can reach, then exits 0.
class SingleInstancePlugin final : public Plugin {
 public:
  using Callback = std::function<void(App&, const std::vector<std::string>& args, const std::string& cwd)>;

  SingleInstancePlugin(Callback callback, DeepLinkPlugin* deep_link);
  ~SingleInstancePlugin() override;

  std::string name() const override { return "single-instance"; }
  Status setup(App& app, const nlohmann::json& settings) override;

  // The socket's path for an application identifier: in the user's runtime folder.
  static std::string socket_path(const std::string& identifier);

 private:
  struct Listener;
  void received(App& app, const std::string& message);

  Callback callback_;
  DeepLinkPlugin* deep_link_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace talvane::framework
