/*
 * Answers script commands for windows and web views by turning them into GTK and WebKit calls on
 * windows that the shared Runtime finds by label. A command name that is not handled gives
 * nullopt, a failed check gives an error Reply, and success gives a JSON value, which is null
 * where there is nothing to report. Apart from listing labels, window commands pass one permission
 * check that also picks their target. Zoom acts on the calling window, and creating a window runs
 * a chain of checks before the Runtime is asked to build it.
 */
#include "framework/gtk/window_commands.h"

#include <algorithm>

#include "framework/core/args.h"
#include "framework/gtk/runtime.h"

namespace talvane::gtk {
namespace {

using framework::Reply;
using nlohmann::json;

constexpr std::string_view kPanelPrefix = "panel-";

Reply done() { return json(nullptr); }

// A pop-out acts on its own window only; focusing `main` is the one exception.
Result<WebviewWindow*> target_window(Runtime& runtime, const framework::Invocation& call, const std::string& command) {
  // The caller's window is the default target. A `label` argument replaces it only when it is a
  // string, so a number or null there still means the caller.
  std::string label = call.window_label;
  if (auto it = call.args.find("label"); it != call.args.end() && it->is_string()) label = it->get<std::string>();
  // Permission is settled before the lookup, so a refused caller does not learn whether the other
  // window exists. From `panel-a`, `close` on `main` is refused but `set_focus` on `main` passes.
  bool own = label == call.window_label;
  bool allowed = own || call.window_label == "main" || (command == "set_focus" && label == "main");
  if (!allowed) return error("window '" + call.window_label + "' may not " + command + " window '" + label + "'");
  auto* window = runtime.find_window(label);
  if (!window) return error("window not found: " + label);
  return window;
}

}  // namespace

// The 200 limit counts the prefix, which leaves 194 characters after `panel-`. The ranges are
// spelled out so that the result does not depend on the locale.
bool is_creatable_label(std::string_view label) {
  if (!label.starts_with(kPanelPrefix) || label.size() > 200) return false;
  return std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::optional<Reply> WindowCommands::invoke(framework::App&, const framework::Invocation& call,
                                            const std::string& command) {
  if (command == "get_all_windows") return json(runtime_.window_labels());

  // Names are tested before the target is resolved, so an unknown command yields nullopt and not a
  // window error. A new command needs an entry here as well as a branch below.
  static const std::vector<std::string> known = {"minimize",      "toggle_maximize", "internal_toggle_maximize",
                                                 "is_maximized",  "is_minimized",    "is_decorated",
                                                 "is_visible",    "is_focused",      "is_resizable",
                                                 "is_fullscreen", "close",           "destroy",
                                                 "set_focus",     "start_dragging",  "title",
                                                 "inner_size",    "outer_size",      "scale_factor"};
  if (std::find(known.begin(), known.end(), command) == known.end()) return std::nullopt;

  auto target = target_window(runtime_, call, command);
  if (!target) return Reply(Error{target.error()});
  WebviewWindow& w = **target;
  GtkWindow* gw = w.gtk_window();

  if (command == "minimize") return gtk_window_iconify(gw), done();
  if (command == "toggle_maximize" || command == "internal_toggle_maximize") {
    if (gtk_window_is_maximized(gw))
      gtk_window_unmaximize(gw);
    else
      gtk_window_maximize(gw);
    return done();
  }
  if (command == "is_maximized") return json(static_cast<bool>(gtk_window_is_maximized(gw)));
  if (command == "is_minimized") return json(w.minimized());
  if (command == "is_decorated") return json(static_cast<bool>(gtk_window_get_decorated(gw)));
  if (command == "is_visible") return json(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(gw))));
  if (command == "is_focused") return json(static_cast<bool>(gtk_window_is_active(gw)));
  if (command == "is_resizable") return json(static_cast<bool>(gtk_window_get_resizable(gw)));
  if (command == "is_fullscreen") return json(w.fullscreen());
  // GTK returns a null pointer for a window without a title, and that must not reach the JSON
  // string.
  if (command == "title") return json(gtk_window_get_title(gw) ? gtk_window_get_title(gw) : "");
  if (command == "scale_factor") return json(gtk_widget_get_scale_factor(GTK_WIDGET(gw)));
  if (command == "inner_size") {
    auto size = w.inner_size();
    return json{{"width", size.width}, {"height", size.height}};
  }
  if (command == "outer_size") {
    int width = 0, height = 0;
    // GTK counts in application pixels: a width of 800 at a scale factor of 2 covers 1600 device
    // pixels.
    gtk_window_get_size(gw, &width, &height);
    return json{{"width", width}, {"height", height}};
  }
  // `close` goes through the Runtime as a request, while `destroy` closes the window directly.
  // Building the reply afterwards touches neither `w` nor `gw`.
  if (command == "close") return runtime_.request_close(w), done();
  if (command == "destroy") return w.close(), done();
  if (command == "set_focus") {
    if (auto s = w.set_focus(); !s) return Reply(Error{s.error()});
    return done();
  }
  if (command == "start_dragging") {
    if (!w.begin_move_drag()) return Reply(error("dragging needs a pressed mouse button"));
    return done();
  }
  return std::nullopt;
}

std::optional<Reply> WebviewCommands::invoke(framework::App&, const framework::Invocation& call,
                                             const std::string& command) {
  if (command == "get_all_webviews") return json(runtime_.window_labels());
  if (command == "set_webview_zoom") {
    auto* w = runtime_.find_window(call.window_label);
    auto it = call.args.find("value");
    if (!w || it == call.args.end() || !it->is_number())
      return Reply(error(framework::invalid_args(call, "value", "expected a number")));
    // Out-of-range numbers are pulled to the nearest limit, not refused: 10 becomes 5.0 and 0
    // becomes 0.2.
    webkit_web_view_set_zoom_level(w->web_view(), std::clamp(it->get<double>(), 0.2, 5.0));
    return done();
  }
  if (command == "create_webview_window") {
    auto options = framework::required_arg(call, "options");
    if (!options) return Reply(Error{options.error()});
    if (!options->is_object()) return Reply(error(framework::invalid_args(call, "options", "expected an object")));
    auto config = framework::window_config_from_json(*options);
    if (!config) return Reply(error(framework::invalid_args(call, "options", config.error())));
    // The label counts only if the options name one themselves, so a value filled in by the config
    // parser cannot stand in for it.
    const std::string label = options->contains("label") ? config->label : "";
    if (!is_creatable_label(label))
      return Reply(error("a window made from a page needs a label of the form panel-…, got '" + label + "'"));
    if (runtime_.find_window(label)) return Reply(error("a window labelled '" + label + "' already exists"));
    if (!runtime_.is_app_url(config->url))
      return Reply(error("a window made from a page can only show the app's own pages"));
    // Set whatever the parsed options gave, since the command itself is the request to create.
    config->create = true;
    auto created = runtime_.create_window(*config);
    if (!created) return Reply(Error{created.error()});
    return done();
  }
  return std::nullopt;
}

}  // namespace talvane::gtk
