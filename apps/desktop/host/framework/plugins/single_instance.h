#pragma once
#include <glib.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/plugin.h"
#include "framework/plugins/second_start.h"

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

  // A later start's message: at most this long, read within this time, by this many workers at once.
  static constexpr size_t kMaxMessageBytes = 64 * 1024;
  static constexpr gint64 kReadTimeLimitMs = 2000;
  static constexpr guint kReadingWorkers = 4;

 private:
  struct Listener;
  void received(App& app, const SecondStart& start);

  Callback callback_;
  DeepLinkPlugin* deep_link_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace talvane::framework
