#pragma once
// The framework's view of an application: the configuration it starts from.
// The values live in context/; these are only the shapes.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/semver.h"

namespace talvane::framework {

enum class TitleBarStyle { Visible, Transparent, Overlay };

// Read without regard to case; any other text means visible.
TitleBarStyle parse_title_bar_style(std::string_view text);

// Either a page of the embedded front end or an outside address.
struct WindowUrl {
  enum class Kind { App, External } kind = Kind::App;
  std::string value;  // page path ("index.html") or absolute URL
};

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  WindowUrl url{WindowUrl::Kind::App, "index.html"};
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  std::optional<double> x, y;
  double width = 800;
  double height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<bool> prevent_overflow;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  std::string title = "Talvane host";
  bool fullscreen = false;
  bool focus = true, focusable = true;
  bool transparent = false, maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false, always_on_top = false, visible_on_all_workspaces = false,
       content_protected = false, skip_taskbar = false;
  std::optional<std::string> window_classname, theme;
  TitleBarStyle title_bar_style = TitleBarStyle::Visible;
  std::optional<std::string> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier, additional_browser_args;
  bool shadow = true;
  std::optional<std::string> window_effects;
  bool incognito = false;
  std::optional<std::string> parent, proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false, use_https_scheme = false;
  std::optional<bool> devtools;
  std::optional<std::string> background_color;
  std::optional<std::string> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::string> data_directory, data_store_identifier;
  std::string scroll_bar_style = "default";
  std::optional<std::string> activity_name, created_by_activity_name, requested_by_scene_identifier;
  bool general_autofill_enabled = true;
};

// Window settings from JSON: camelCase keys, kebab-case accepted too.
WindowConfig window_config_from_json(const nlohmann::json& settings);

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::string frontend_dist;
  std::string dev_url;
  std::vector<std::string> bundle_icons;
  std::optional<std::string> csp;
  // Plugin name → settings, in ascending key order.
  nlohmann::json plugins = nlohmann::json::object();
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

// An RGBA image in constant data: referred to, never copied.
struct IconImage {
  const unsigned char* rgba = nullptr;
  unsigned width = 0;
  unsigned height = 0;
};

}  // namespace talvane::framework
