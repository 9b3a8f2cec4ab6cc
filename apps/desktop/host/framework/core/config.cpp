#include "framework/core/config.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace talvane::framework {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "dragDropEnabled" and "drag-drop-enabled" name the same setting.
std::string camel_from_kebab(std::string_view key) {
  std::string out;
  bool upper = false;
  for (char c : key) {
    if (c == '-') {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

class Reader {
 public:
  explicit Reader(const nlohmann::json& settings) {
    if (!settings.is_object()) throw std::invalid_argument("window settings must be a JSON object");
    for (auto& [key, value] : settings.items()) values_[camel_from_kebab(key)] = value;
  }

  template <class T>
  void take(const char* key, T& out) {
    if (auto it = values_.find(key); it != values_.end() && !it->is_null()) out = it->template get<T>();
  }
  template <class T>
  void take(const char* key, std::optional<T>& out) {
    if (auto it = values_.find(key); it != values_.end() && !it->is_null()) out = it->template get<T>();
  }
  const nlohmann::json* find(const char* key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
  }

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace

TitleBarStyle parse_title_bar_style(std::string_view text) {
  auto t = lower(text);
  if (t == "overlay") return TitleBarStyle::Overlay;
  if (t == "transparent") return TitleBarStyle::Transparent;
  return TitleBarStyle::Visible;
}

WindowConfig window_config_from_json(const nlohmann::json& settings) {
  Reader r(settings);
  WindowConfig w;
  r.take("label", w.label);
  r.take("create", w.create);
  if (auto* url = r.find("url"); url && url->is_string()) {
    auto text = url->get<std::string>();
    bool external = text.find("://") != std::string::npos;
    w.url = {external ? WindowUrl::Kind::External : WindowUrl::Kind::App, text};
  }
  r.take("userAgent", w.user_agent);
  r.take("dragDropEnabled", w.drag_drop_enabled);
  r.take("center", w.center);
  r.take("x", w.x);
  r.take("y", w.y);
  r.take("width", w.width);
  r.take("height", w.height);
  r.take("minWidth", w.min_width);
  r.take("minHeight", w.min_height);
  r.take("maxWidth", w.max_width);
  r.take("maxHeight", w.max_height);
  r.take("preventOverflow", w.prevent_overflow);
  r.take("resizable", w.resizable);
  r.take("maximizable", w.maximizable);
  r.take("minimizable", w.minimizable);
  r.take("closable", w.closable);
  r.take("title", w.title);
  r.take("fullscreen", w.fullscreen);
  r.take("focus", w.focus);
  r.take("focusable", w.focusable);
  r.take("transparent", w.transparent);
  r.take("maximized", w.maximized);
  r.take("visible", w.visible);
  r.take("decorations", w.decorations);
  r.take("alwaysOnBottom", w.always_on_bottom);
  r.take("alwaysOnTop", w.always_on_top);
  r.take("visibleOnAllWorkspaces", w.visible_on_all_workspaces);
  r.take("contentProtected", w.content_protected);
  r.take("skipTaskbar", w.skip_taskbar);
  r.take("windowClassname", w.window_classname);
  r.take("theme", w.theme);
  if (auto* style = r.find("titleBarStyle"); style && style->is_string())
    w.title_bar_style = parse_title_bar_style(style->get<std::string>());
  r.take("trafficLightPosition", w.traffic_light_position);
  r.take("hiddenTitle", w.hidden_title);
  r.take("acceptFirstMouse", w.accept_first_mouse);
  r.take("tabbingIdentifier", w.tabbing_identifier);
  r.take("additionalBrowserArgs", w.additional_browser_args);
  r.take("shadow", w.shadow);
  r.take("windowEffects", w.window_effects);
  r.take("incognito", w.incognito);
  r.take("parent", w.parent);
  r.take("proxyUrl", w.proxy_url);
  r.take("zoomHotkeysEnabled", w.zoom_hotkeys_enabled);
  r.take("browserExtensionsEnabled", w.browser_extensions_enabled);
  r.take("useHttpsScheme", w.use_https_scheme);
  r.take("devtools", w.devtools);
  r.take("backgroundColor", w.background_color);
  r.take("backgroundThrottling", w.background_throttling);
  r.take("javascriptDisabled", w.javascript_disabled);
  r.take("allowLinkPreview", w.allow_link_preview);
  r.take("disableInputAccessoryView", w.disable_input_accessory_view);
  r.take("dataDirectory", w.data_directory);
  r.take("dataStoreIdentifier", w.data_store_identifier);
  r.take("scrollBarStyle", w.scroll_bar_style);
  r.take("activityName", w.activity_name);
  r.take("createdByActivityName", w.created_by_activity_name);
  r.take("requestedBySceneIdentifier", w.requested_by_scene_identifier);
  r.take("generalAutofillEnabled", w.general_autofill_enabled);
  return w;
}

}  // namespace talvane::framework
