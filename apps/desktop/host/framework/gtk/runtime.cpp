/*
 * Runs the application on GTK: it sets up the web context, plugins and windows, then turns the
 * main loop until the last window goes or exit() is called. Page calls come in through
 * answer_call(), which checks them and passes them to the command router. Events go the other way
 * through post(), which delivers at once on the main thread and queues from other threads for
 * drain_events(). The queue has a lock but the window map has none, so windows must be made, found
 * and closed on the main thread.
 */
#include "framework/gtk/runtime.h"

#include <gio/gio.h>

#include "framework/core/asset_request.h"
#include "framework/core/callback_guard.h"
#include "framework/core/envelope.h"
#include "framework/core/event_plugin.h"
#include "framework/core/json_text.h"
#include "framework/core/router.h"
#include "framework/core/test_hooks.h"
#include "framework/gtk/automation.h"
#include "framework/gtk/gobject_ptr.h"
#include "framework/gtk/pending_answer.h"
#include "framework/gtk/window_commands.h"

namespace talvane::gtk {
namespace {

constexpr const char* kAppScheme = "app";
constexpr const char* kAppOrigin = "app://localhost";

// Builds the folder from the user's data or cache directory; for the identifier "demo" the data
// folder is usually "~/.local/share/demo/webview".
std::string data_directory(const std::string& identifier, bool cache) {
  const char* base = cache ? g_get_user_cache_dir() : g_get_user_data_dir();
  GCharPtr path(g_build_filename(base, identifier.c_str(), "webview", nullptr));
  return path.get();
}

}  // namespace

Runtime::Runtime(framework::Context context, framework::Builder& builder, std::vector<std::string> args)
    : context_(std::move(context)),
      builder_(builder),
      args_(std::move(args)),
      main_thread_(std::this_thread::get_id()) {
  // Persistent storage, so localStorage and IndexedDB survive a restart.
  const auto& id = context_.config.identifier;
  // Both directories can be set only while the object is constructed, so they are passed as
  // properties here.
  GObjectPtr<WebKitWebsiteDataManager> data(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_directory(id, false).c_str(),
                   "base-cache-directory", data_directory(id, true).c_str(), nullptr)));
  web_context_ = webkit_web_context_new_with_website_data_manager(data.get());
  webkit_web_context_register_uri_scheme(web_context_, kAppScheme, &Runtime::on_app_scheme, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  // Makes app pages a secure context, which web features such as getUserMedia require.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  auto events = std::make_unique<framework::EventPlugin>();
  // The plain pointer is taken before ownership moves into core_plugins_. It stays valid as that
  // vector grows, because the plugin itself does not move.
  events_ = events.get();
  core_plugins_.push_back(std::move(events));
  core_plugins_.push_back(std::make_unique<WindowCommands>(*this));
  core_plugins_.push_back(std::make_unique<WebviewCommands>(*this));
  for (auto& p : core_plugins_) plugin_refs_.push_back(p.get());
  // The builder keeps ownership of these plugins, so it must outlive the runtime.
  for (auto& p : builder_.plugins()) plugin_refs_.push_back(p.get());
}

Runtime::~Runtime() {
  {
    // Set under the lock, so a producer cannot check the old value and then go to sleep just after
    // the wake-up below.
    std::lock_guard guard(queue_lock_);
    closing_ = true;
  }
  queue_space_.notify_all();
  // Managed state may hold a stream that emits through this runtime: end it first.
  state().clear();
  // Each window's destructor disconnects its own handlers first, so window_destroyed() does not
  // run and change the map while it is being cleared. The web context goes after the windows that
  // were made with it.
  windows_.clear();
  if (web_context_) g_object_unref(web_context_);
}

Result<int> Runtime::run() {
  // State comes first, then plugins, windows and the setup hook, so each step can use what the
  // earlier ones made. The first failure ends the start-up with an error naming the step.
  for (const auto& init : builder_.states()) init(state());
  const auto& settings = context_.config.plugins;
  for (auto& plugin : builder_.plugins()) {
    auto name = plugin->name();
    // A plugin without settings of its own is given a null JSON value.
    auto status = plugin->setup(*this, settings.contains(name) ? settings.at(name) : nlohmann::json());
    if (!status) return error("plugin " + name + ": " + status.error());
    if (exit_requested_) return exit_code_;
  }
  for (const auto& window : context_.config.windows) {
    if (!window.create) continue;
    auto created = create_window(window);
    if (!created) return error("window " + window.label + ": " + created.error());
  }
  if (const auto& hook = builder_.setup_hook()) {
    auto status = hook(*this);
    if (!status) return error("setup: " + status.error());
  }
  // Before the loop runs, exit() can only leave a note, since gtk_main_quit() needs a running
  // loop; the note is read here, before the loop would start.
  if (exit_requested_) return exit_code_;
  // Held in a local so that it lives as long as the loop; it is null when no socket path is set.
  auto automation = Automation::start(*this);
  loop_running_ = true;
  gtk_main();
  loop_running_ = false;
  return exit_code_;
}

std::string Runtime::page_uri(const framework::WindowUrl& url) const {
  if (url.kind == framework::WindowUrl::Kind::External) return url.value;
  std::string path = url.value;
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return std::string(kAppOrigin) + path;
}

Result<WebviewWindow*> Runtime::create_window(const framework::WindowConfig& config) {
  // Labels are the keys of the window map and the targets of events, so a second window with the
  // same label is refused before anything is built.
  if (windows_.count(config.label)) return error("a window labelled '" + config.label + "' already exists");
  auto window = std::make_unique<WebviewWindow>(
      config, web_context_, context_.default_window_icon, context_.app_page_script,
      [this](WebviewWindow& from, const std::string& message, std::shared_ptr<PendingAnswer> pending) {
        answer_call(from, message, std::move(pending));
      },
      [this](WebviewWindow& from, const std::string& uri) { open_outside(from, uri); },
      [this](const std::string& label) { window_destroyed(label); });
  window->set_on_resized([this](const std::string& label, int width, int height) {
    (void)emit_to(label, "window-resized", {{"width", width}, {"height", height}});
  });
  window->set_on_close_request([this](WebviewWindow& w) { request_close(w); });
  // A new document has none of the old one's listeners, so those are forgotten when a load starts.
  // The callbacks are set before open(), so the first load is seen too.
  window->set_on_page_started([this](const std::string& label) { events_->listeners().forget(label); });
  window->open(config, page_uri(config.url));
  auto* raw = window.get();
  windows_.emplace(config.label, std::move(window));
  return raw;
}

void Runtime::answer_call(WebviewWindow& from, const std::string& message, std::shared_ptr<PendingAnswer> pending) {
  auto envelope = framework::parse_envelope(message);
  // The token reaches the page in the window's bootstrap script, and a call must bring it back. A
  // wrong token and an unreadable message get the same answer.
  if (!envelope || envelope->token != from.bridge_token()) return pending->send(error(framework::kMalformedCall));
  framework::Invocation call;
  call.command = std::move(envelope->command);
  call.args = std::move(envelope->args);
  // Taken from the window that received the message and not from its text, so a page cannot name
  // another window as the caller.
  call.window_label = from.label();
  bool from_app_pages = is_app_page(webkit_web_view_get_uri(from.web_view()));
  // Answered now or, for a plugin that answers later, from the main loop; the window
  // may be gone by then, so the answer holds nothing of it.
  framework::route_call(*this, plugin_refs_, builder_.invoke_handler(), context_.access, std::move(call),
                        from_app_pages, [pending](framework::Reply result) { pending->send(result); });
}

void Runtime::request_close(WebviewWindow& window) {
  const std::string label = window.label();
  if (events_->listeners().has(label, framework::kCloseRequestedEvent)) {
    test_hooks::probe({{"probe", "close-requested"}, {"label", label}});
    (void)emit_to(label, framework::kCloseRequestedEvent, nlohmann::json::object());
    return;
  }
  window.close();
}

void Runtime::window_destroyed(const std::string& label) {
  events_->listeners().forget(label);
  auto it = windows_.find(label);
  // Erased before other windows are closed, so the nested calls do not find this one again. With
  // "main", "a" and "b" open, closing "main" erases it, then closes "a" and "b", each of which
  // erases itself through this same function.
  if (it == windows_.end()) return;
  // Let GTK finish the destroy signal before the object goes.
  auto owned = std::move(it->second);
  windows_.erase(it);
  // Pop-outs belong to the main window and go with it. Each close comes back
  // here and changes the map, so walk a copy of the labels.
  if (label == "main")
    for (const auto& other : window_labels())
      if (auto* window = find_window(other)) window->close();
  // Ownership passes to the idle callback, which deletes the window once the current signal has
  // been dealt with.
  g_idle_add(
      [](gpointer p) -> gboolean {
        delete static_cast<WebviewWindow*>(p);
        return G_SOURCE_REMOVE;
      },
      owned.release());
  if (windows_.empty() && loop_running_) gtk_main_quit();
}

framework::Window* Runtime::get_webview_window(std::string_view label) { return find_window(label); }

WebviewWindow* Runtime::find_window(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

// An external address also counts as the app's when it lies under the app's own origin.
bool Runtime::is_app_url(const framework::WindowUrl& url) const {
  if (url.kind == framework::WindowUrl::Kind::App) return true;
  return is_app_page(url.value.c_str());
}

void Runtime::open_outside(WebviewWindow& from, const std::string& uri) {
  framework::Invocation call{"plugin:opener|open_url", {{"url", uri}}, from.label()};
  // The answer may come after the window has gone, so the callback keeps a copy of the label. The
  // page is not told the outcome.
  framework::route_call(
      *this, plugin_refs_, builder_.invoke_handler(), context_.access, std::move(call), true,
      [label = from.label()](const framework::Reply& reply) {
        test_hooks::probe({{"probe", "navigation-handed-out"}, {"label", label}, {"opened", reply.ok()}});
      });
}

std::vector<std::string> Runtime::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, _] : windows_) labels.push_back(label);
  return labels;
}

void Runtime::exit(int code) {
  exit_requested_ = true;
  exit_code_ = code;
  if (loop_running_) gtk_main_quit();
}

void Runtime::on_app_scheme(WebKitURISchemeRequest* request, gpointer self) {
  bool answered = false;
  guarded("app file request", [&] {
    auto* runtime = static_cast<Runtime*>(self);
    // The flag leaves percent escapes in the path as they are, so "/a%20b" reaches resolve_asset()
    // unchanged. An address that cannot be parsed gives null and ends as not found.
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, nullptr);
    bool local = uri && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
    std::string path = uri ? g_uri_get_path(uri) : "";
    if (uri) g_uri_unref(uri);
    std::optional<ServedAsset> asset;
    if (local && runtime->context_.assets) asset = resolve_asset(*runtime->context_.assets, path);
    if (!asset) return;
    // Moved to the heap and handed to GBytes, which deletes it when the last reference goes.
    // WebKit may read the stream after this function returns, and the bytes are not copied.
    auto* bytes_vec = new std::vector<std::uint8_t>(std::move(asset->bytes));
    GBytesPtr bytes(g_bytes_new_with_free_func(
        bytes_vec->data(), bytes_vec->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
        bytes_vec));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), std::string(asset->media_type).c_str());
    // Set before finishing, because a request may be finished only once: a failure in the next
    // call must not lead to the error answer below.
    answered = true;
    webkit_uri_scheme_request_finish_with_response(request, response.get());
  });
  if (answered) return;
  GErrorPtr err(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found"));
  webkit_uri_scheme_request_finish_error(request, err.get());
}

// Success means the event was delivered or queued. A label that matches no window is still a
// success, and nobody receives the event.
Status Runtime::emit_to(const std::string& label, const std::string& event, nlohmann::json payload) {
  if (!post({label, event, std::move(payload)})) return error("the application is closing");
  return ok();
}

void Runtime::emit_all(const std::string& event, nlohmann::json payload) {
  post({std::nullopt, event, std::move(payload)});
}

bool Runtime::post(QueuedEvent e) {
  // The main thread must not wait on the queue, since only it can empty it. Its events go out at
  // once and can therefore overtake ones still queued by other threads.
  if (std::this_thread::get_id() == main_thread_) {
    deliver(e);
    return true;
  }
  std::unique_lock lock(queue_lock_);
  // Wait a little for the main loop to catch up, never for long: the caller may
  // hold a lock the main thread is waiting for (an audio stream being stopped).
  if (!queue_space_.wait_for(lock, kEventQueueWait, [&] { return queue_.size() < kEventQueueCapacity || closing_; })) {
    g_warning("event queue full: dropped '%s'", e.event.c_str());
    return false;
  }
  // The wait also ends early when the runtime is closing, even if there is room, so that case is
  // told apart here.
  if (closing_) return false;
  queue_.push_back(std::move(e));
  // One idle callback serves a whole batch: three events queued before the loop gets to it
  // schedule it just once.
  if (!drain_scheduled_) {
    drain_scheduled_ = true;
    g_idle_add(
        [](gpointer self) -> gboolean {
          guarded("event delivery", [&] { static_cast<Runtime*>(self)->drain_events(); });
          return G_SOURCE_REMOVE;
        },
        this);
  }
  return true;
}

void Runtime::drain_events() {
  std::deque<QueuedEvent> batch;
  {
    std::lock_guard guard(queue_lock_);
    // Swapping empties the queue in one step, so the lock is not held while pages are called. The
    // flag is cleared under the same lock, so an event pushed afterwards schedules a new callback.
    batch.swap(queue_);
    drain_scheduled_ = false;
  }
  queue_space_.notify_all();
  // One event that cannot be delivered does not hold back the rest.
  for (const auto& e : batch) guarded("event delivery", [&] { deliver(e); });
}

void Runtime::deliver(const QueuedEvent& e) {
  test_hooks::probe({{"probe", "event"}, {"event", e.event}, {"target", e.target.value_or("*")}});
  for (auto& [label, window] : windows_) {
    // An event without a target goes to every open window.
    if (e.target && *e.target != label) continue;
    // Arguments travel as values, never spliced into script text.
    GVariantDict dict;
    g_variant_dict_init(&dict, nullptr);
    g_variant_dict_insert(&dict, "event", "s", e.event.c_str());
    // The dictionary's keys become the argument names used in the script body. The payload travels
    // as JSON text and is parsed in the page.
    g_variant_dict_insert(&dict, "payload", "s", framework::json_text(e.payload).c_str());
    static constexpr char kBody[] =
        "const b = window.__TALVANE_INTERNALS__; if (b) b.__deliver(event, JSON.parse(payload));";
    webkit_web_view_call_async_javascript_function(window->web_view(), kBody, -1, g_variant_dict_end(&dict), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace talvane::gtk

namespace talvane::framework {

// The thread that calls this becomes the runtime's main thread. gtk_init_check() comes before
// anything else from GTK and reports a missing display instead of ending the process.
Result<int> Builder::run(Context context, std::vector<std::string> args) {
  if (!gtk_init_check(nullptr, nullptr)) return error("cannot open the display");
  gtk::Runtime runtime(std::move(context), *this, std::move(args));
  return runtime.run();
}

}  // namespace talvane::framework
