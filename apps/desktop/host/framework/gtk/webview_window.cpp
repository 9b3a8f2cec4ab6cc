/*
 * Wraps one GTK window and its WebKit view: it sets the page up with its scripts, passes the
 * page's calls to the owner, and decides on navigation, media permission, resizing, zoom and
 * recovery when the page's process ends. The constructor builds and connects everything but loads
 * nothing; the owner adds its callbacks and then calls open(). GTK and WebKit signals enter
 * through static handlers that get the window object as their data and run their work inside
 * guards. The destroyed_ flag tells whether the GTK widgets may still be touched, and it is set
 * before the owner hears of a destroy.
 */
#include "framework/gtk/webview_window.h"

#include <gdk/gdkkeysyms.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "framework/core/bootstrap_script.h"
#include "framework/core/callback_guard.h"
#include "framework/core/envelope.h"
#include "framework/core/test_hooks.h"
#include "framework/gtk/gobject_ptr.h"

namespace talvane::gtk {

namespace {

// Thickness in pixels of the invisible resize strips, and also the distance from an edge at which
// edge_at() counts a point as being on it.
constexpr int kResizeEdge = 5;
// A page whose web process keeps dying is loaded again only after a wait, so that it cannot
// spin: more than this many ends within the window below.
constexpr int kQuickReloads = 3;
// In microseconds, the unit of g_get_monotonic_time().
constexpr gint64 kQuickReloadWindowUs = 60 * G_USEC_PER_SEC;
constexpr guint kSlowReloadSeconds = 30;

const char* const kAppPages[] = {"app://localhost/*", nullptr};

// Whether GL is drawn by the processor here: Mesa told to, or no GPU render node to reach.
bool renders_in_software() {
  // Worked out once, on the first call, and kept for the life of the process.
  static const bool software = [] {
    const std::string_view forced = g_getenv("LIBGL_ALWAYS_SOFTWARE") ? g_getenv("LIBGL_ALWAYS_SOFTWARE") : "";
    // Unset, empty, "0" and "false" all mean that software drawing is not forced.
    if (!forced.empty() && forced != "0" && forced != "false") return true;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty walk instead of an exception,
    // and the answer is then true. A render node counts only if this process may both read and
    // write it.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
      if (entry.path().filename().string().starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0)
        return false;
    return true;
  }();
  return software;
}

// A script run at document start in the top frame of the app's own pages.
UserScriptPtr app_pages_script(const std::string& source) {
  return UserScriptPtr(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kAppPages, nullptr));
}

// These words are put between single quotes in a script by on_web_process_terminated(), so they
// must contain no quotes or backslashes.
const char* termination_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded-memory-limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "terminated-by-api";
  }
  return "unknown";
}

std::string random_token() {
  unsigned char bytes[16];
  // g_error() ends the process, so no window is made with a token that is not random.
  if (getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes))) g_error("no random source");
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // Each byte gives two hex digits, high half first: 0xa7 gives 'a' (10) and then '7'. Sixteen
    // bytes make a token of 32 characters.
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

}  // namespace

WebviewWindow::WebviewWindow(const framework::WindowConfig& config, WebKitWebContext* web_context,
                             const framework::IconImage& icon, const std::string& app_page_script,
                             MessageHandler on_message,
                             std::function<void(WebviewWindow&, const std::string&)> on_navigate_out,
                             std::function<void(const std::string&)> on_destroyed)
    : label_(config.label),
      zoom_hotkeys_(config.zoom_hotkeys_enabled),
      token_(random_token()),
      on_message_(std::move(on_message)),
      on_navigate_out_(std::move(on_navigate_out)),
      on_destroyed_(std::move(on_destroyed)) {
  // This reference is the window object's own and is kept until the destructor, so the manager can
  // still be used there after the view has gone.
  content_ = webkit_user_content_manager_new();
  // Carries the label and the token into the page at document start, before the page's own scripts
  // run. It has no address list, unlike the scripts made by app_pages_script().
  std::string bootstrap = framework::bootstrap_script(label_, token_);
  WebKitUserScript* script = webkit_user_script_new(bootstrap.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);
  if (!app_page_script.empty())
    webkit_user_content_manager_add_script(content_, app_pages_script(app_page_script).get());
  // The pages choose lighter drawing where every frame costs the processor.
  if (renders_in_software())
    webkit_user_content_manager_add_script(
        content_, app_pages_script("Object.defineProperty(window, '__TALVANE_SOFTWARE_GL__', { value: true })").get());
  // Connected before the handler is registered, so no message can arrive unheard. The part after
  // "::" is the handler's name and must match the one registered next.
  g_signal_connect(content_, "script-message-with-reply-received::talvane", G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, framework::kBridgeHandler, nullptr);

  // GTK holds the toplevel itself, so it is ended by gtk_widget_destroy() in close() and not by an
  // unref.
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, static_cast<int>(config.width), static_cast<int>(config.height));
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  // One minimum may be given alone: a width of 800 without a height becomes 800 by 0, which puts
  // no limit on the height.
  if (config.min_width || config.min_height) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(config.min_width.value_or(0));
    hints.min_height = static_cast<int>(config.min_height.value_or(0));
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (config.x && config.y) gtk_window_move(window_, static_cast<int>(*config.x), static_cast<int>(*config.y));
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (config.maximized) gtk_window_maximize(window_);
  if (config.always_on_top) gtk_window_set_keep_above(window_, TRUE);
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  // Pixels are RGBA with 8 bits per channel, so a row takes width times 4 bytes: 128 for an icon
  // 32 pixels wide. No free function is passed, so the pixel data must outlive the pixbuf.
  if (icon.rgba) {
    // The pixels stay in constant data; the pixbuf only points at them.
    icon_ = gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                     static_cast<int>(icon.height), static_cast<int>(icon.width * 4), nullptr, nullptr);
    gtk_window_set_icon(window_, icon_);
  }

  // The pages are the app's own: their sound may start without a click, as in a desktop app's
  // web view elsewhere (WebKitGTK's default lets media start on its own only when silent).
  GObjectPtr<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  // The context, content manager and policies can be given only at construction, which is why the
  // view is made with g_object_new().
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                       content_, "website-policies", policies.get(), nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_mediasource(settings, TRUE);
  webkit_settings_set_enable_webrtc(settings, TRUE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, config.devtools.value_or(false));
  webkit_settings_set_enable_javascript(settings, !config.javascript_disabled);
  if (config.user_agent) webkit_settings_set_user_agent(settings, config.user_agent->c_str());
  if (!config.drag_drop_enabled) gtk_drag_dest_unset(GTK_WIDGET(view_));

  // The page fills the window. Without a native frame, thin strips along the edges that
  // draw nothing take the pointer there for resizing; the page shows right to the edge.
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
  // The pairs stand for the top, bottom, left and right strips. A strip fills its edge in one
  // direction and is kResizeEdge thick in the other; the size -1 leaves the long side to the
  // layout.
  for (auto [halign, valign] : {std::pair{GTK_ALIGN_FILL, GTK_ALIGN_START}, std::pair{GTK_ALIGN_FILL, GTK_ALIGN_END},
                                std::pair{GTK_ALIGN_START, GTK_ALIGN_FILL}, std::pair{GTK_ALIGN_END, GTK_ALIGN_FILL}}) {
    GtkWidget* strip = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(strip), FALSE);
    gtk_widget_set_halign(strip, halign);
    gtk_widget_set_valign(strip, valign);
    bool across = halign == GTK_ALIGN_FILL;
    gtk_widget_set_size_request(strip, across ? -1 : kResizeEdge, across ? kResizeEdge : -1);
    gtk_widget_add_events(strip, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
    // Keeps gtk_widget_show_all() in open() from showing the strips; update_resize_strips() alone
    // decides when they are visible.
    gtk_widget_set_no_show_all(strip, TRUE);
    g_signal_connect(strip, "motion-notify-event", G_CALLBACK(on_frame_motion), this);
    g_signal_connect(strip, "button-press-event", G_CALLBACK(on_frame_press), this);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), strip);
    resize_strips_.push_back(strip);
  }
  gtk_container_add(GTK_CONTAINER(window_), overlay);
  // The handlers are given this object as their data, which also lets the destructor disconnect
  // them together by that pointer.
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(on_title_changed), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(on_permission_request), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_view_button), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_view_button), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
}

void WebviewWindow::open(const framework::WindowConfig& config, const std::string& uri) {
  // The page starts loading before the window is shown, so that WebKit starts its processes
  // and fetches the page while GTK maps and first paints the window.
  webkit_web_view_load_uri(view_, uri.c_str());
  // A window configured as hidden still loads its page.
  if (config.visible) gtk_widget_show_all(GTK_WIDGET(window_));
  test_hooks::probe({{"probe", "window-created"},
                     {"label", label_},
                     {"width", config.width},
                     {"height", config.height},
                     {"title", config.title},
                     {"decorated", static_cast<bool>(gtk_window_get_decorated(window_))}});
}

// Runs in two situations. With the GTK window still open, the handlers are cut first and close()
// then destroys it silently. After a destroy, window_ and view_ may no longer be valid, so they
// are left alone and close() returns at once.
WebviewWindow::~WebviewWindow() {
  // Going away with the runtime: nobody is to be told about this destroy.
  if (!destroyed_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
  }
  // The timer holds a plain pointer to this object and must not fire after it is gone.
  if (slow_reload_ != 0) g_source_remove(slow_reload_);
  close();
  g_signal_handlers_disconnect_by_data(content_, this);
  g_object_unref(content_);
  if (icon_) g_object_unref(icon_);
}

gboolean WebviewWindow::on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                          gpointer self) {
  auto* w = static_cast<WebviewWindow*>(self);
  // Whatever happens below, the page's call gets exactly one answer.
  auto pending = std::make_shared<PendingAnswer>(jsc_value_get_context(value), reply);
  bool handled = guarded("page call", [&] {
    if (!jsc_value_is_string(value)) return pending->send(error(framework::kMalformedCall));
    char* text = jsc_value_to_string(value);
    std::string message = text ? text : "";
    g_free(text);
    if (w->on_message_) w->on_message_(*w, message, pending);
  });
  // If the handler had already answered before it failed, this second answer is ignored.
  if (!handled) pending->send(error("The call failed inside the host"));
  return TRUE;
}

// Destroys the window without asking the page. The flag is set first, so a close() called again
// from within the destroy signal does nothing. Unless the destructor has disconnected it,
// on_destroy() runs inside this call and tells the owner.
void WebviewWindow::close() {
  if (destroyed_) return;
  destroyed_ = true;
  gtk_widget_destroy(GTK_WIDGET(window_));
}

Status WebviewWindow::set_decorations(bool on) {
  gtk_window_set_decorated(window_, on);
  // Must follow the change above, because the strips' visibility is worked out from the window's
  // current decoration.
  update_resize_strips();
  test_hooks::probe({{"probe", "decorations"}, {"label", label_}, {"decorated", on}});
  return ok();
}

Status WebviewWindow::set_focus() {
  bool visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  bool active = gtk_window_is_active(window_);
  // A hidden or minimized window is left as it is and not brought back, and one that already has
  // the focus is not presented again. The result is ok in these cases too.
  bool present = visible && !minimized_ && !active;
  if (present) gtk_window_present_with_time(window_, GDK_CURRENT_TIME);
  test_hooks::probe({{"probe", "focus"}, {"label", label_}, {"presented", present}});
  return ok();
}

gboolean WebviewWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  return guarded_or("window state change", FALSE, [&]() -> gboolean {
    auto* w = static_cast<WebviewWindow*>(self);
    // The event carries the complete new state, so each flag is set or cleared from it. The strips
    // are updated afterwards because they depend on two of the flags.
    w->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    w->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    w->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    w->update_resize_strips();
    return FALSE;
  });
}

// Only the app's own pages (and the blank, blob and data documents they make) load in
// an app window. An address elsewhere is refused; when a person's click asked for it, it
// goes to the system's handler instead. Nothing else is handed out: a frame inside the
// page (a remote iframe, say) that navigates by itself must not start the browser.
gboolean WebviewWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         gpointer self) {
  // Other decisions, such as those about a response, are left to WebKit's own handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* w = static_cast<WebviewWindow*>(self);
  bool handled = guarded("navigation decision", [&] {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string target = uri ? uri : "";
    bool stays = is_app_page(uri) || target == "about:blank" || target.starts_with("blob:") ||
                 target.starts_with("data:") || target == "about:srcdoc";
    // An app address asked for in a new window is refused as well: it is ignored below and, since
    // it stays inside the app, is not handed to the system either.
    if (stays && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return webkit_policy_decision_use(decision);
    webkit_policy_decision_ignore(decision);
    if (stays) return;
    bool clicked = webkit_navigation_action_is_user_gesture(action);
    test_hooks::probe({{"probe", "navigation-refused"}, {"label", w->label_}, {"uri", target}, {"clicked", clicked}});
    if (clicked && w->on_navigate_out_) w->on_navigate_out_(*w, target);
  });
  // A decision that failed half-way is a refusal, never WebKit's default.
  if (!handled) webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean WebviewWindow::on_view_button(GtkWidget*, GdkEventButton* event, gpointer self) {
  return guarded_or("button in the page", FALSE, [&]() -> gboolean {
    auto& press = static_cast<WebviewWindow*>(self)->press_;
    if (event->type == GDK_BUTTON_PRESS) {
      // Kept because the page asks for a window move only later, through a call, when the GTK
      // event is gone. The move needs the button, the screen position and the time of the press.
      press = {event->button, static_cast<int>(event->x_root), static_cast<int>(event->y_root), event->time, true};
    } else if (event->type == GDK_BUTTON_RELEASE && event->button == press.button) {
      press.down = false;
    }
    return FALSE;
  });
}

bool WebviewWindow::begin_move_drag() {
  // A move can start only while a button is held in the page; otherwise the caller gets false.
  if (!press_.down) return false;
  // Cleared so that one press starts at most one move.
  press_.down = false;
  gtk_window_begin_move_drag(window_, static_cast<gint>(press_.button), press_.x_root, press_.y_root, press_.time);
  return true;
}

// The strips are needed only where the window manager gives no frame to pull: an undecorated,
// resizable window that is neither maximized nor fullscreen.
bool WebviewWindow::resizes_by_strips() const {
  return !gtk_window_get_decorated(window_) && !maximized_ && !fullscreen_ && gtk_window_get_resizable(window_);
}

void WebviewWindow::update_resize_strips() {
  bool shown = resizes_by_strips();
  for (GtkWidget* strip : resize_strips_) gtk_widget_set_visible(strip, shown);
}

// Measures the web view and not the window, so a native frame is not counted.
WebviewWindow::Size WebviewWindow::inner_size() const {
  return {gtk_widget_get_allocated_width(GTK_WIDGET(view_)), gtk_widget_get_allocated_height(GTK_WIDGET(view_))};
}

std::optional<GdkWindowEdge> WebviewWindow::edge_at(GtkWidget* strip, double x, double y) const {
  if (!resizes_by_strips()) return std::nullopt;
  int window_x = 0, window_y = 0;
  // The event's position is relative to its strip and is turned into a position in the window. In
  // a window 800 wide the right strip starts at 795, so x = 3 in it becomes 798.
  gtk_widget_translate_coordinates(strip, GTK_WIDGET(window_), static_cast<int>(x), static_cast<int>(y), &window_x,
                                   &window_y);
  x = window_x;
  y = window_y;
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  // Corners are tested before sides, since a corner point meets both conditions. In an 800 by 600
  // window, (798, 3) is right (798 >= 795) and top (3 < 5), so it gives north-east; (798, 300)
  // gives just east.
  bool left = x < kResizeEdge, right = x >= width - kResizeEdge, top = y < kResizeEdge,
       bottom = y >= height - kResizeEdge;
  if (top && left) return GDK_WINDOW_EDGE_NORTH_WEST;
  if (top && right) return GDK_WINDOW_EDGE_NORTH_EAST;
  if (bottom && left) return GDK_WINDOW_EDGE_SOUTH_WEST;
  if (bottom && right) return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (top) return GDK_WINDOW_EDGE_NORTH;
  if (bottom) return GDK_WINDOW_EDGE_SOUTH;
  if (left) return GDK_WINDOW_EDGE_WEST;
  if (right) return GDK_WINDOW_EDGE_EAST;
  return std::nullopt;
}

gboolean WebviewWindow::on_frame_motion(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
  return guarded_or("pointer on the edge", FALSE, [&]() -> gboolean {
    auto* w = static_cast<WebviewWindow*>(self);
    // Indexed by the GdkWindowEdge value, so the order must stay that of the enum: north-west is
    // 0, north 1, and so on to south-east at 7.
    static constexpr const char* kCursors[] = {"nw-resize", "n-resize",  "ne-resize", "w-resize",
                                               "e-resize",  "sw-resize", "s-resize",  "se-resize"};
    auto edge = w->edge_at(widget, event->x, event->y);
    GdkWindow* gdk = event->window;
    GdkCursor* cursor = edge ? gdk_cursor_new_from_name(gdk_window_get_display(gdk), kCursors[*edge]) : nullptr;
    // A null cursor puts back the parent window's one. GDK keeps its own reference, so ours is
    // dropped right after.
    gdk_window_set_cursor(gdk, cursor);
    if (cursor) g_object_unref(cursor);
    return FALSE;
  });
}

gboolean WebviewWindow::on_frame_press(GtkWidget* widget, GdkEventButton* event, gpointer self) {
  return guarded_or("press on the edge", FALSE, [&]() -> gboolean {
    auto* w = static_cast<WebviewWindow*>(self);
    auto edge = w->edge_at(widget, event->x, event->y);
    // Only the primary button resizes. Other presses, and those off an edge, are passed on.
    if (!edge || event->button != 1) return FALSE;
    // Takes screen coordinates, unlike edge_at(), which works from the position inside the strip.
    gtk_window_begin_resize_drag(w->window_, *edge, static_cast<gint>(event->button), static_cast<gint>(event->x_root),
                                 static_cast<gint>(event->y_root), event->time);
    return TRUE;
  });
}

gboolean WebviewWindow::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  return guarded_or("window resize", FALSE, [&]() -> gboolean {
    auto* w = static_cast<WebviewWindow*>(self);
    // This event also comes when the window only moves, so the size is compared with the last one
    // and the owner hears of real changes only. The new size is stored before the callback runs.
    if (event->width != w->width_ || event->height != w->height_) {
      w->width_ = event->width;
      w->height_ = event->height;
      if (w->on_resized_) w->on_resized_(w->label_, event->width, event->height);
    }
    return FALSE;
  });
}

gboolean WebviewWindow::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
  return guarded_or("key press", FALSE, [&]() -> gboolean {
    auto* w = static_cast<WebviewWindow*>(self);
    // FALSE passes the key on to the page, both here and for keys not listed below. A zoom key
    // returns TRUE, so the page does not see it.
    if (!w->zoom_hotkeys_ || !(event->state & GDK_CONTROL_MASK)) return FALSE;
    double zoom = webkit_web_view_get_zoom_level(w->view_);
    switch (event->keyval) {
      case GDK_KEY_plus:
      // On many keyboards plus is Shift and the equals key, so Ctrl with equals zooms in without
      // Shift.
      case GDK_KEY_equal:
      case GDK_KEY_KP_Add:
        // Steps of 0.2 are held between 0.2 and 5.0: from 1.0 the next step is 1.2, and from 4.9
        // it is 5.0.
        zoom = std::min(zoom + 0.2, 5.0);
        break;
      case GDK_KEY_minus:
      case GDK_KEY_KP_Subtract:
        zoom = std::max(zoom - 0.2, 0.2);
        break;
      case GDK_KEY_0:
      case GDK_KEY_KP_0:
        zoom = 1.0;
        break;
      default:
        return FALSE;
    }
    webkit_web_view_set_zoom_level(w->view_, zoom);
    return TRUE;
  });
}

void WebviewWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  guarded("page load", [&] {
    auto* w = static_cast<WebviewWindow*>(self);
    // Told at the start of a load, so the owner can drop the old page's listeners before the new
    // page adds its own.
    if (event == WEBKIT_LOAD_STARTED && w->on_page_started_) w->on_page_started_(w->label_);
    if (event != WEBKIT_LOAD_FINISHED) return;
    // The page loaded again after its process ended has read why; later pages are not told.
    if (w->reload_notice_) {
      // The script stays registered for each new document until it is removed, so clearing the
      // pointer alone would not stop it.
      webkit_user_content_manager_remove_script(w->content_, w->reload_notice_.get());
      w->reload_notice_.reset();
    }
    const char* title = webkit_web_view_get_title(view);
    test_hooks::probe({{"probe", "page-loaded"},
                       {"label", w->label_},
                       {"uri", webkit_web_view_get_uri(view) ? webkit_web_view_get_uri(view) : ""},
                       {"title", title ? title : ""}});
    // The start-up bench also measures the first frame painted after the page loaded.
    if (!w->first_frame_seen_) g_signal_connect_after(view, "draw", G_CALLBACK(on_first_draw), w);
  });
}

// The page's process ended under it: the window would stay on its last picture with nothing
// answering. The page is loaded again, and told why; what it was recording is in the recovery
// cache, as after any other end of the page.
void WebviewWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  guarded("page process end", [&] {
    auto* w = static_cast<WebviewWindow*>(self);
    const char* why = termination_text(reason);
    test_hooks::probe({{"probe", "web-process-terminated"}, {"label", w->label_}, {"reason", why}});
    // Ended on purpose by the host itself: nothing to mend.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    const gint64 now = g_get_monotonic_time();
    // Only reloads from the last 60 seconds count. Ends at 0, 10 and 20 seconds are each followed
    // by a reload at once; a fourth at 30 seconds finds three entries and has to wait. An end at
    // 65 seconds would find the first entry dropped.
    std::erase_if(w->reloads_, [&](gint64 at) { return now - at > kQuickReloadWindowUs; });
    const bool spinning = static_cast<int>(w->reloads_.size()) >= kQuickReloads;
    g_warning("window '%s': the page's web process ended (%s); loading the page again%s", w->label_.c_str(), why,
              spinning ? " after a wait" : "");
    // If the process ends again before the page has finished loading, the notice already in place
    // is kept, with its first reason.
    if (!w->reload_notice_) {
      w->reload_notice_ = app_pages_script(
          std::string("Object.defineProperty(window, '__TALVANE_PAGE_RELOADED__', { value: '") + why + "' })");
      webkit_user_content_manager_add_script(w->content_, w->reload_notice_.get());
    }
    // A reload is already waiting on the timer and will serve this end too, so no second one is
    // started.
    if (w->slow_reload_ != 0) return;
    if (!spinning) return w->reload();
    w->slow_reload_ = g_timeout_add_seconds(
        kSlowReloadSeconds,
        +[](gpointer data) -> gboolean {
          auto* later = static_cast<WebviewWindow*>(data);
          // Cleared first because the timer ends with this call. A stale id would make later ends
          // wait for a reload that is not coming, and the destructor would remove a source that no
          // longer exists.
          later->slow_reload_ = 0;
          guarded("page reload", [&] { later->reload(); });
          return G_SOURCE_REMOVE;
        },
        w);
  });
}

void WebviewWindow::reload() {
  // Both immediate and delayed reloads are recorded here; on_web_process_terminated() counts these
  // times.
  reloads_.push_back(g_get_monotonic_time());
  // Where the page was, as it last said (its own routes move the address without a load).
  const char* at = webkit_web_view_get_uri(view_);
  // Without an app address to return to, WebKit's own reload is used.
  if (!at || !is_app_page(at)) return webkit_web_view_reload(view_);
  const std::string uri = at;  // the view's own copy changes with the load
  webkit_web_view_load_uri(view_, uri.c_str());
}

gboolean WebviewWindow::on_first_draw(GtkWidget* view, cairo_t*, gpointer self) {
  auto* w = static_cast<WebviewWindow*>(self);
  // Removes every matching connection, so the frame is reported once even if several loads
  // finished before the first draw.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_first_draw), self);
  w->first_frame_seen_ = true;
  guarded("first frame", [&] { test_hooks::probe({{"probe", "first-frame"}, {"label", w->label_}}); });
  return FALSE;
}

void WebviewWindow::on_title_changed(WebKitWebView* view, GParamSpec*, gpointer self) {
  guarded("title change", [&] {
    const char* title = webkit_web_view_get_title(view);
    // The title goes only to the test probe; this handler leaves the GTK window's title as it is.
    test_hooks::probe(
        {{"probe", "title"}, {"label", static_cast<WebviewWindow*>(self)->label_}, {"title", title ? title : ""}});
  });
}

// Microphone, camera and screen go only to the app's own pages; every other
// request keeps WebKit's default answer, which is no.
gboolean WebviewWindow::on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  // Returning FALSE leaves other kinds of request to WebKit. Device lists are treated like the
  // media itself.
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) && !WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request))
    return FALSE;
  bool handled = guarded("permission request", [&] {
    bool allowed = is_app_page(webkit_web_view_get_uri(view));
    test_hooks::probe({{"probe", "media-permission"}, {"allowed", allowed}});
    if (allowed)
      webkit_permission_request_allow(request);
    else
      webkit_permission_request_deny(request);
  });
  // A check that failed part-way counts as a refusal, so the request does not stay open.
  if (!handled) webkit_permission_request_deny(request);
  return TRUE;
}

bool is_app_page(const char* uri) { return uri && g_str_has_prefix(uri, "app://localhost/"); }

// The close button asks; whoever handles the request closes the window, or leaves it to the page.
gboolean WebviewWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  return guarded_or("close request", FALSE, [&]() -> gboolean {
    auto* w = static_cast<WebviewWindow*>(self);
    // Without a handler, FALSE lets GTK go on and destroy the window. Once a handler has been
    // asked, TRUE stops GTK from doing so, and the window stays until close() is called.
    if (!w->on_close_request_) return FALSE;
    w->on_close_request_(*w);
    return TRUE;
  });
}

void WebviewWindow::on_destroy(GtkWidget*, gpointer self) {
  guarded("window destroy", [&] {
    auto* w = static_cast<WebviewWindow*>(self);
    // Marked before the owner is told, so close() and the destructor no longer touch the GTK
    // widgets, whichever way the destroy began.
    w->destroyed_ = true;
    // The callback may delete this window object: copy what it needs first.
    auto callback = w->on_destroyed_;
    std::string label = w->label_;
    if (callback) callback(label);
  });
}

}  // namespace talvane::gtk
