#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/core/builder.h"
#include "framework/core/event_plugin.h"
#include "framework/gtk/webview_window.h"

namespace talvane::gtk {

// The GTK + WebKitGTK backend of the framework.
class Runtime final : public framework::App {
 public:
  Runtime(framework::Context context, framework::Builder& builder, std::vector<std::string> args);
  ~Runtime() override;

  Result<int> run();

  const framework::Context& context() const override { return context_; }
  framework::Window* get_webview_window(std::string_view label) override;
  std::vector<std::string> window_labels() const override;
  Status emit_to(const std::string& label, const std::string& event, nlohmann::json payload) override;
  void emit_all(const std::string& event, nlohmann::json payload) override;
  void exit(int code) override;
  const std::vector<std::string>& args() const override { return args_; }

  // Opens a web-view window on an app page or an allowed address.
  Result<WebviewWindow*> create_window(const framework::WindowConfig& config);
  WebviewWindow* find_window(std::string_view label);
  // A close asked for by a page or the window's close button: the page decides when it
  // goes if it listens for the request, otherwise the window goes now.
  void request_close(WebviewWindow& window);
  bool is_app_url(const framework::WindowUrl& url) const;

 private:
  struct QueuedEvent {
    std::optional<std::string> target;
    std::string event;
    nlohmann::json payload;
  };

  static void on_app_scheme(WebKitURISchemeRequest* request, gpointer self);
  // Delivers on the main thread, or queues from any other.
  bool post(QueuedEvent e);
  void deliver(const QueuedEvent& e);
  void drain_events();
  void window_destroyed(const std::string& label);
  // A page tried to leave the app: the address goes to the system's handler,
  // as if the window had asked the opener, so the grants still decide.
  void open_outside(WebviewWindow& from, const std::string& uri);
  void answer_call(WebviewWindow& from, const std::string& message, std::shared_ptr<PendingAnswer> pending);
  std::string page_uri(const framework::WindowUrl& url) const;

  framework::Context context_;
  framework::Builder& builder_;
  std::vector<std::string> args_;
  WebKitWebContext* web_context_ = nullptr;
  std::vector<std::unique_ptr<framework::Plugin>> core_plugins_;  // the framework's own command groups
  std::vector<framework::Plugin*> plugin_refs_;                   // those, then the app's services
  framework::EventPlugin* events_ = nullptr;                      // one of the core plugins
  std::map<std::string, std::unique_ptr<WebviewWindow>, std::less<>> windows_;
  bool exit_requested_ = false;
  int exit_code_ = 0;
  bool loop_running_ = false;

  // Events raised on other threads wait here for the main loop. A full queue
  // holds the producer back briefly; only a main loop stalled for that long loses events.
  static constexpr size_t kEventQueueCapacity = 4096;
  static constexpr std::chrono::milliseconds kEventQueueWait{250};
  std::mutex queue_lock_;
  std::condition_variable queue_space_;
  std::deque<QueuedEvent> queue_;
  bool drain_scheduled_ = false;
  bool closing_ = false;
  std::thread::id main_thread_;
};

}  // namespace talvane::gtk
