#include "framework/plugins/updater/updater_plugin.h"

#include <glib.h>

#include "framework/core/app.h"
#include "framework/core/args.h"
#include "framework/plugins/updater/https_client.h"
#include "framework/plugins/updater/installer_launch.h"
#include "framework/plugins/updater/minisign.h"
#include "framework/plugins/updater/off_loop.h"

namespace talvane::framework {
namespace {

constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr std::size_t kMaxPackageBytes = std::size_t(1) << 30;
constexpr long kManifestTimeoutSeconds = 60;

std::string user_agent(const App& app) {
  return app.context().config.product_name + "/" + app.context().package_info.version.to_string();
}

// The installer keeps the last part of its address as its name, when that is a plain name.
std::string installer_name(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  std::string name = path.substr(path.rfind('/') + 1);
  bool plain = !name.empty() && name != "." && name != "..";
  for (char c : name)
    plain = plain && (g_ascii_isalnum(c) || c == '.' || c == '-' || c == '_');
  return plain ? name : "installer";
}

}  // namespace

UpdaterPlugin::UpdaterPlugin() = default;
UpdaterPlugin::UpdaterPlugin(Options options) : options_(std::move(options)) {}

Status UpdaterPlugin::setup(App&, const nlohmann::json& settings) {
  if (settings.is_object()) {
    if (settings.contains("endpoints") && settings["endpoints"].is_array() && !settings["endpoints"].empty() &&
        settings["endpoints"][0].is_string())
      endpoint_ = settings["endpoints"][0].get<std::string>();
    if (settings.contains("pubkey") && settings["pubkey"].is_string()) pubkey_ = settings["pubkey"].get<std::string>();
  }
  return ok();
}

std::optional<Reply> UpdaterPlugin::invoke(App& app, const Invocation& call, const std::string& command) {
  if (command != "check" && command != "download" && command != "install" && command != "download_and_install")
    return std::nullopt;
  // The main loop keeps running during a download; a second request waits its turn.
  if (busy_) return Reply(error("An update is already being checked or downloaded"));
  busy_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};

  if (command == "check") return check(app);
  auto update = find(call);
  if (!update) return Reply(Error{update.error()});
  if (command != "install")
    if (auto downloaded = download(app, call, **update); !downloaded) return Reply(Error{downloaded.error()});
  if (command != "download")
    if (auto installed = install(app, **update); !installed) return Reply(Error{installed.error()});
  return Reply(nlohmann::ordered_json(nullptr));
}

Reply UpdaterPlugin::check(App& app) {
  if (endpoint_.empty()) return error("No update endpoint is configured");
  HttpsRequest request;
  request.url = endpoint_;
  request.max_bytes = kMaxManifestBytes;
  request.total_timeout_seconds = kManifestTimeoutSeconds;
  request.user_agent = user_agent(app);
  request.accept = "application/json";
  request.ca_file = options_.ca_file;
  auto text = run_off_loop<Result<std::string>>([&] { return https_get(request); });
  if (!text) return Error{text.error()};
  auto manifest = parse_update_manifest(*text, current_platform_key());
  if (!manifest) return Error{manifest.error()};
  const SemVer& current = app.context().package_info.version;
  if (manifest->version <= current) return nlohmann::ordered_json(nullptr);

  long rid = next_rid_++;
  nlohmann::ordered_json answer = {
      {"version", manifest->version_text},
      {"currentVersion", current.to_string()},
      {"date", manifest->pub_date ? nlohmann::ordered_json(*manifest->pub_date) : nlohmann::ordered_json(nullptr)},
      {"body", manifest->notes ? nlohmann::ordered_json(*manifest->notes) : nlohmann::ordered_json(nullptr)},
      {"rid", rid}};
  updates_.emplace(rid, PendingUpdate{std::move(*manifest), std::nullopt});
  return answer;
}

Result<UpdaterPlugin::PendingUpdate*> UpdaterPlugin::find(const Invocation& call) {
  auto rid = required_arg(call, "rid");
  if (!rid) return Error{rid.error()};
  if (!rid->is_number_integer()) return error(invalid_args(call, "rid", "invalid type: expected an integer"));
  auto it = updates_.find(rid->get<long>());
  if (it == updates_.end()) return error("No update is known with the resource id " + rid->dump());
  return &it->second;
}

Status UpdaterPlugin::download(App& app, const Invocation& call, PendingUpdate& update) {
  auto key = parse_minisign_public_key(pubkey_);
  if (!key) return Error{key.error()};
  update.verified_package.reset();
  const std::string label = call.window_label;
  HttpsRequest request;
  request.url = update.manifest.url;
  request.max_bytes = kMaxPackageBytes;
  request.user_agent = user_agent(app);
  request.ca_file = options_.ca_file;
  request.on_start = [&app, label](std::optional<std::uint64_t> length) {
    nlohmann::json data = {{"contentLength", length ? nlohmann::json(*length) : nlohmann::json(nullptr)}};
    (void)app.emit_to(label, kProgressEvent, {{"event", "Started"}, {"data", data}});
  };
  request.on_chunk = [&app, label](std::size_t length) {
    (void)app.emit_to(label, kProgressEvent, {{"event", "Progress"}, {"data", {{"chunkLength", length}}}});
  };
  auto package = run_off_loop<Result<std::string>>([&] { return https_get(request); });
  if (!package) return Error{package.error()};
  (void)app.emit_to(label, kProgressEvent, {{"event", "Finished"}});
  // Nothing of the download is written out, let alone run, before this check passes.
  if (auto verified = verify_minisign(*key, update.manifest.signature, *package); !verified) return verified;
  update.verified_package = std::move(*package);
  return ok();
}

Status UpdaterPlugin::install(App& app, PendingUpdate& update) {
  if (!update.verified_package) return error("The update has not been downloaded and verified");
  char* parent = g_build_filename(g_get_user_cache_dir(), app.context().config.identifier.c_str(), "updates", nullptr);
  std::string folder = parent;
  g_free(parent);
  auto launched = launch_installer(folder, installer_name(update.manifest.url), *update.verified_package);
  if (!launched) return launched;
  update.verified_package.reset();
  app.exit(0);
  return ok();
}

}  // namespace talvane::framework
