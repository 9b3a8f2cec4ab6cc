#pragma once
// The framework's view of an application: the configuration it starts from.
// The values live in context/; these are only the shapes.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/result.h"
#include "framework/core/semver.h"

namespace talvane::framework {

// Either a page of the embedded front end or an outside address.
struct WindowUrl {
  enum class Kind { App, External } kind = Kind::App;
  std::string value;  // page path ("index.html") or absolute URL
};

// The window settings the host carries out; any other key of a settings record is ignored.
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
  std::optional<double> min_width, min_height;
  bool resizable = true;
  std::string title = "Talvane host";
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_top = false, skip_taskbar = false;
  bool zoom_hotkeys_enabled = false;
  std::optional<bool> devtools;
  bool javascript_disabled = false;
};

// Window settings from JSON: camelCase keys, kebab-case accepted too. A setting of the
// wrong type, or a size or position no window can have, is refused with its name.
Result<WindowConfig> window_config_from_json(const nlohmann::json& settings);

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  // Plugin name → settings, in ascending key order.
  nlohmann::json plugins = nlohmann::json::object();
};

struct PackageInfo {
  SemVer version;
};

// An RGBA image in constant data: referred to, never copied.
struct IconImage {
  const unsigned char* rgba = nullptr;
  unsigned width = 0;
  unsigned height = 0;
};

}  // namespace talvane::framework
