#pragma once
#include <map>
#include <memory>
#include <optional>

#include "framework/core/plugin.h"
#include "framework/plugins/updater/update_manifest.h"

namespace talvane::framework {

// Looks for a newer version at the configured endpoint, downloads it, checks its
// minisign signature with the configured key and runs the installer, then ends the program.
// Only the app's own settings count: what a page passes besides `rid` is ignored.
//
// The network work (and the signature check) runs on a worker thread; the call answers
// later from the main loop, which keeps serving every window meanwhile. One check or
// download runs at a time. Nothing of a download is written or run before its signature
// passes, and installing happens on the main thread.
class UpdaterPlugin final : public Plugin {
 public:
  // Sent to the calling window while downloading: {event: "Started", data: {contentLength}},
  // {event: "Progress", data: {chunkLength}}, {event: "Finished"}.
  static constexpr const char* kProgressEvent = "updater://download-progress";
  static constexpr const char* kBusy = "An update is already being checked or downloaded";
  static constexpr const char* kCancelled = "The update was cancelled";

  struct Options {
    // Tests trust their own certificate authority.
    std::optional<std::string> ca_file;
  };

  UpdaterPlugin();
  explicit UpdaterPlugin(Options options);
  // A transfer still running is cancelled and waited for (about a second at most); its
  // call then answers kCancelled when the main loop next runs. The same happens when the
  // app's managed state ends (the host does that before it goes), so no worker outlives
  // the app it emits through.
  ~UpdaterPlugin() override;

  std::string name() const override { return "updater"; }
  Status setup(App& app, const nlohmann::json& settings) override;
  bool invoke_async(App& app, const Invocation& call, const std::string& command, const Completion& done) override;

  struct PendingUpdate {
    UpdateManifest manifest;
    std::optional<std::string> verified_package;
  };
  struct Job;      // one check or download and its worker thread
  struct Shared;   // what the plugin and the answers on the main loop share
  struct Workers;  // the jobs running for one app, ended with the app's managed state

 private:
  Status start_check(App& app, const Completion& done);
  Status start_download(App& app, const Invocation& call, const std::string& command, const Completion& done);
  void start(App& app, std::shared_ptr<Job> job);

  Options options_;
  std::string endpoint_;
  std::string pubkey_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace talvane::framework
