#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/app.h"
#include "framework/core/config.h"
#include "framework/gtk/pending_answer.h"

namespace talvane::gtk {

struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const {
    if (script) webkit_user_script_unref(script);
  }
};
using UserScriptPtr = std::unique_ptr<WebKitUserScript, UserScriptUnref>;

// Pages served from the app's own scheme.
bool is_app_page(const char* uri);

// One native window holding one web view with the same label.
class WebviewWindow : public framework::Window {
 public:
  // A call from this window's page: the message text and its answer, to be sent once.
  using MessageHandler =
      std::function<void(WebviewWindow&, const std::string& message, std::shared_ptr<PendingAnswer>)>;

  // `app_page_script` runs in every page of the app's own origin at document start.
  WebviewWindow(const framework::WindowConfig& config, WebKitWebContext* web_context, const framework::IconImage& icon,
                const std::string& app_page_script, MessageHandler on_message,
                std::function<void(WebviewWindow&, const std::string& uri)> on_navigate_out,
                std::function<void(const std::string&)> on_destroyed);
  ~WebviewWindow() override;
  WebviewWindow(const WebviewWindow&) = delete;
  WebviewWindow& operator=(const WebviewWindow&) = delete;

  const std::string& label() const override { return label_; }
  Status set_decorations(bool on) override;
  Status set_focus() override;

  // Loads `uri`, then shows the window if the config asks for it.
  void open(const framework::WindowConfig& config, const std::string& uri);
  void close();
  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* web_view() const { return view_; }
  bool minimized() const { return minimized_; }
  struct Size {
    int width = 0, height = 0;
  };
  // The page's part of the window: the web view.
  Size inner_size() const;
  bool fullscreen() const { return fullscreen_; }
  // Moves the window with the pointer, from the button press the page is handling.
  bool begin_move_drag();
  void set_on_resized(std::function<void(const std::string& label, int width, int height)> f) {
    on_resized_ = std::move(f);
  }
  // The window's close button was pressed; the window stays unless the callback closes it.
  void set_on_close_request(std::function<void(WebviewWindow&)> f) { on_close_request_ = std::move(f); }
  // A new page starts loading in the web view: nothing of the last page listens any more.
  void set_on_page_started(std::function<void(const std::string& label)> f) { on_page_started_ = std::move(f); }
  // Known only to this window's bootstrap script; a message without it did not come from there.
  const std::string& bridge_token() const { return token_; }

 private:
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  // Loads the page again after its process ended, and notes when.
  void reload();
  static gboolean on_first_draw(GtkWidget* view, cairo_t*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean on_view_button(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_frame_motion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean on_frame_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  // Where a press on a resize strip (at x, y in the strip) takes hold of the window.
  std::optional<GdkWindowEdge> edge_at(GtkWidget* strip, double x, double y) const;
  bool resizes_by_strips() const;
  void update_resize_strips();
  static void on_title_changed(WebKitWebView*, GParamSpec*, gpointer self);
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest*, gpointer);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self);

  std::string label_;
  bool zoom_hotkeys_;
  GtkWindow* window_ = nullptr;  // owned by GTK's toplevel list until destroyed
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;  // one per window: its messages name their sender
  std::string token_;
  MessageHandler on_message_;
  GdkPixbuf* icon_ = nullptr;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool maximized_ = false;
  bool first_frame_seen_ = false;
  std::vector<GtkWidget*> resize_strips_;  // owned by the window
  // The button press the page may turn into a window drag.
  struct Press {
    guint button = 0;
    int x_root = 0, y_root = 0;
    guint32 time = 0;
    bool down = false;
  } press_;
  int width_ = 0, height_ = 0;
  std::function<void(WebviewWindow&, const std::string&)> on_navigate_out_;
  std::function<void(const std::string&, int, int)> on_resized_;
  bool destroyed_ = false;
  std::function<void(const std::string&)> on_destroyed_;
  std::function<void(WebviewWindow&)> on_close_request_;
  std::function<void(const std::string&)> on_page_started_;
  // After the page's process ended: the script telling the next page why, the times the page
  // was loaded again for it (monotonic µs), and a later load when that was too often.
  UserScriptPtr reload_notice_;
  std::vector<gint64> reloads_;
  guint slow_reload_ = 0;
};

}  // namespace talvane::gtk
