#include "framework/plugins/updater/updater_plugin.h"

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "framework/core/app.h"
#include "framework/core/args.h"
#include "framework/core/callback_guard.h"
#include "framework/plugins/updater/https_client.h"
#include "framework/plugins/updater/installer_launch.h"
#include "framework/plugins/updater/minisign.h"

namespace talvane::framework {
namespace {

constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr std::size_t kMaxPackageBytes = std::size_t(1) << 30;
constexpr long kManifestTimeoutSeconds = 60;

std::string user_agent(const App& app) {
  return app.context().config.product_name + "/" + app.context().package_info.version.to_string();
}

// The last part of the package's address: the file name its signature names.
std::string package_file_name(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  return path.substr(path.rfind('/') + 1);
}

// The installer keeps the package's file name, when that is a plain name.
std::string installer_name(const std::string& url) {
  std::string name = package_file_name(url);
  bool plain = !name.empty() && name != "." && name != "..";
  for (char c : name) plain = plain && (g_ascii_isalnum(c) || c == '.' || c == '-' || c == '_');
  return plain ? name : "installer";
}

bool is_command(const std::string& command) {
  return command == "check" || command == "download" || command == "install" || command == "download_and_install";
}

}  // namespace

struct UpdaterPlugin::Shared {
  std::shared_ptr<Job> running;  // set while a check or download is under way
  std::map<long, PendingUpdate> updates;
  long next_rid = 1;
};

// Made on the main thread. The worker reads the request and `key`, writes `result`, and
// emits through `app`; everything else, and the thread handle, belongs to the main thread.
struct UpdaterPlugin::Job {
  App& app;
  std::string command;
  Completion done;
  std::shared_ptr<Shared> shared;
  HttpsRequest request;
  long rid = 0;                          // a download's update
  std::optional<MinisignPublicKey> key;  // a download's signature check
  std::string signature;
  std::string version;       // what the manifest offers, which the signature
  std::string package_file;  // must name
  std::string label;         // the window that asked, for progress events
  std::atomic<bool> cancelled{false};
  std::optional<Result<std::string>> result;  // set by the worker just before it hands back
  std::thread thread;

  Job(App& a, std::string c, Completion d, std::shared_ptr<Shared> s)
      : app(a), command(std::move(c)), done(std::move(d)), shared(std::move(s)) {
    request.cancelled = &cancelled;
  }
  ~Job() {
    // Only reached with a running thread when the main loop never took the answer back.
    if (thread.joinable()) thread.detach();
  }

  // Main thread only. Returns once the worker has ended; a transfer notices within about a second.
  void cancel_and_wait() {
    cancelled = true;
    wait();
  }
  void wait() {
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
};

// Lives in the app's managed state, which the host ends before the app itself (while
// events can still be sent, or are refused): jobs running then are cancelled and waited for.
struct UpdaterPlugin::Workers {
  std::vector<std::weak_ptr<Job>> jobs;
  ~Workers() {
    for (auto& weak : jobs)
      if (auto job = weak.lock()) job->cancel_and_wait();
  }
  void add(const std::shared_ptr<Job>& job) {
    std::erase_if(jobs, [](const std::weak_ptr<Job>& w) { return w.expired(); });
    jobs.push_back(job);
  }
};

namespace {

using JobPtr = std::shared_ptr<UpdaterPlugin::Job>;

Status install(App& app, UpdaterPlugin::PendingUpdate& update) {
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

Result<UpdaterPlugin::PendingUpdate*> find(UpdaterPlugin::Shared& shared, const Invocation& call) {
  auto rid = required_arg(call, "rid");
  if (!rid) return Error{rid.error()};
  if (!rid->is_number_integer()) return error(invalid_args(call, "rid", "invalid type: expected an integer"));
  auto it = shared.updates.find(rid->get<long>());
  if (it == shared.updates.end()) return error("No update is known with the resource id " + rid->dump());
  return &it->second;
}

// On the worker thread.
Result<std::string> work(UpdaterPlugin::Job& job) {
  auto body = https_get(job.request);
  if (!body || !job.key) return body;
  (void)job.app.emit_to(job.label, UpdaterPlugin::kProgressEvent, {{"event", "Finished"}});
  // Nothing of the download is written out, let alone run, before this check passes.
  auto trusted = verify_minisign(*job.key, job.signature, *body);
  if (!trusted) return Error{trusted.error()};
  if (auto bound = check_trusted_comment(*trusted, job.version, job.package_file); !bound) return Error{bound.error()};
  return body;
}

// On the main thread, with the worker's result; the app is known to be alive (not cancelled).
Reply conclude(UpdaterPlugin::Job& job, Result<std::string> body) {
  UpdaterPlugin::Shared& shared = *job.shared;
  if (!body) return Error{body.error()};
  if (job.command == "check") {
    auto manifest = parse_update_manifest(*body, current_platform_key());
    if (!manifest) return Error{manifest.error()};
    const SemVer& current = job.app.context().package_info.version;
    if (manifest->version <= current) return nlohmann::ordered_json(nullptr);
    long rid = shared.next_rid++;
    nlohmann::ordered_json answer = {
        {"version", manifest->version_text},
        {"currentVersion", current.to_string()},
        {"date", manifest->pub_date ? nlohmann::ordered_json(*manifest->pub_date) : nlohmann::ordered_json(nullptr)},
        {"body", manifest->notes ? nlohmann::ordered_json(*manifest->notes) : nlohmann::ordered_json(nullptr)},
        {"rid", rid}};
    shared.updates.emplace(rid, UpdaterPlugin::PendingUpdate{std::move(*manifest), std::nullopt});
    return answer;
  }
  auto it = shared.updates.find(job.rid);
  if (it == shared.updates.end()) return error("The update is no longer known");
  it->second.verified_package = std::move(*body);
  if (job.command == "download_and_install")
    if (auto installed = install(job.app, it->second); !installed) return Error{installed.error()};
  return nlohmann::ordered_json(nullptr);
}

// The worker's hand-back, run by the main loop.
gboolean answer_on_main_loop(gpointer data) {
  JobPtr job = *static_cast<JobPtr*>(data);
  job->wait();  // the worker's last act was to queue this: it is ending, if not gone
  if (job->shared->running == job) job->shared->running.reset();
  // Should this fail, the completion goes with the job, which refuses the call.
  guarded("update answer", [&] {
    Reply reply = job->cancelled ? Reply(error(UpdaterPlugin::kCancelled)) : conclude(*job, std::move(*job->result));
    Completion done = std::move(job->done);
    done(std::move(reply));
  });
  return G_SOURCE_REMOVE;
}

void release_handle(gpointer data) { delete static_cast<JobPtr*>(data); }

}  // namespace

UpdaterPlugin::UpdaterPlugin() : shared_(std::make_shared<Shared>()) {}
UpdaterPlugin::UpdaterPlugin(Options options) : options_(std::move(options)), shared_(std::make_shared<Shared>()) {}

UpdaterPlugin::~UpdaterPlugin() {
  if (auto job = shared_->running) job->cancel_and_wait();
}

Status UpdaterPlugin::setup(App&, const nlohmann::json& settings) {
  if (settings.is_object()) {
    if (settings.contains("endpoints") && settings["endpoints"].is_array() && !settings["endpoints"].empty() &&
        settings["endpoints"][0].is_string())
      endpoint_ = settings["endpoints"][0].get<std::string>();
    if (settings.contains("pubkey") && settings["pubkey"].is_string()) pubkey_ = settings["pubkey"].get<std::string>();
  }
  return ok();
}

bool UpdaterPlugin::invoke_async(App& app, const Invocation& call, const std::string& command, const Completion& done) {
  if (!is_command(command)) return false;
  // The main loop keeps running during a check or download; a second request waits its turn.
  if (shared_->running) {
    done(error(kBusy));
    return true;
  }
  if (command == "install") {
    auto update = find(*shared_, call);
    if (!update) return done(Error{update.error()}), true;
    auto installed = install(app, **update);
    done(installed ? Reply(nlohmann::ordered_json(nullptr)) : Reply(Error{installed.error()}));
    return true;
  }
  auto started = command == "check" ? start_check(app, done) : start_download(app, call, command, done);
  if (!started) done(Error{started.error()});
  return true;
}

Status UpdaterPlugin::start_check(App& app, const Completion& done) {
  if (endpoint_.empty()) return error("No update endpoint is configured");
  auto job = std::make_shared<Job>(app, "check", done, shared_);
  job->request.url = endpoint_;
  job->request.max_bytes = kMaxManifestBytes;
  job->request.total_timeout_seconds = kManifestTimeoutSeconds;
  job->request.user_agent = user_agent(app);
  job->request.accept = "application/json";
  job->request.ca_file = options_.ca_file;
  start(app, std::move(job));
  return ok();
}

Status UpdaterPlugin::start_download(App& app, const Invocation& call, const std::string& command,
                                     const Completion& done) {
  auto update = find(*shared_, call);
  if (!update) return Error{update.error()};
  auto key = parse_minisign_public_key(pubkey_);
  if (!key) return Error{key.error()};
  (*update)->verified_package.reset();
  auto job = std::make_shared<Job>(app, command, done, shared_);
  job->rid = call.args["rid"].get<long>();
  job->key = *key;
  job->signature = (*update)->manifest.signature;
  job->version = (*update)->manifest.version_text;
  job->package_file = package_file_name((*update)->manifest.url);
  job->label = call.window_label;
  job->request.url = (*update)->manifest.url;
  job->request.max_bytes = kMaxPackageBytes;
  job->request.user_agent = user_agent(app);
  job->request.ca_file = options_.ca_file;
  // Called on the worker; the app outlives it (see Workers) and its emit is thread-safe.
  App* target = &app;
  std::string label = call.window_label;
  job->request.on_start = [target, label](std::optional<std::uint64_t> length) {
    nlohmann::json data = {{"contentLength", length ? nlohmann::json(*length) : nlohmann::json(nullptr)}};
    (void)target->emit_to(label, kProgressEvent, {{"event", "Started"}, {"data", data}});
  };
  job->request.on_chunk = [target, label](std::size_t length) {
    (void)target->emit_to(label, kProgressEvent, {{"event", "Progress"}, {"data", {{"chunkLength", length}}}});
  };
  start(app, std::move(job));
  return ok();
}

void UpdaterPlugin::start(App& app, std::shared_ptr<Job> job) {
  Workers* workers = app.state().get<Workers>();
  if (!workers) workers = &app.state().emplace<Workers>();
  workers->add(job);
  shared_->running = job;
  job->thread = std::thread([job] {
    job->result.emplace(work(*job));
    // Back to the main loop at idle priority, behind the progress events queued before it,
    // so the page sees them all before the answer.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &answer_on_main_loop, new JobPtr(job), &release_handle);
  });
}

}  // namespace talvane::framework
