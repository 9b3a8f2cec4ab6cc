#pragma once
#include <map>
#include <optional>

#include "framework/core/plugin.h"
#include "framework/plugins/updater/update_manifest.h"

namespace talvane::framework {

// Looks for a newer version at the configured endpoint, downloads it, checks its
// minisign signature with the configured key and runs the installer, then ends the program.
// Only the app's own settings count: what a page passes besides `rid` is ignored.
class UpdaterPlugin final : public Plugin {
 public:
  // Sent to the calling window while downloading: {event: "Started", data: {contentLength}},
  // {event: "Progress", data: {chunkLength}}, {event: "Finished"}.
  static constexpr const char* kProgressEvent = "updater://download-progress";

  struct Options {
    // Tests trust their own certificate authority.
    std::optional<std::string> ca_file;
  };

  UpdaterPlugin();
  explicit UpdaterPlugin(Options options);

  std::string name() const override { return "updater"; }
  Status setup(App& app, const nlohmann::json& settings) override;
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

 private:
  struct PendingUpdate {
    UpdateManifest manifest;
    std::optional<std::string> verified_package;
  };
  Reply check(App& app);
  Result<PendingUpdate*> find(const Invocation& call);
  Status download(App& app, const Invocation& call, PendingUpdate& update);
  Status install(App& app, PendingUpdate& update);

  Options options_;
  std::string endpoint_;
  std::string pubkey_;
  bool busy_ = false;
  std::map<long, PendingUpdate> updates_;
  long next_rid_ = 1;
};

}  // namespace talvane::framework
