/*
 * Turns a JSON object of window settings into a WindowConfig, or an error naming the first bad
 * setting. Reader copies the settings under camel-case names; window_config_from_json then takes
 * them one by one, writing over a default when a value is present. A refusal does not stop the
 * run: the reader keeps it, and it is checked once at the end, before the config is returned.
 */
#include "framework/core/config.h"

#include <cctype>
#include <cmath>

namespace talvane::framework {
namespace {

// X11 measures windows in 16-bit numbers.
constexpr double kLargestLength = 32767;

// "dragDropEnabled" and "drag-drop-enabled" name the same setting.
std::string camel_from_kebab(std::string_view key) {
  std::string out;
  bool upper = false;
  for (char c : key) {
    if (c == '-') {
      upper = true;
      continue;
    }
    // The cast keeps a negative char out of std::toupper, where it would be undefined behaviour.
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

// Takes settings by name; the first one that is malformed is the error, the rest are skipped.
class Reader {
 public:
  explicit Reader(const nlohmann::json& settings) {
    // With both spellings present the camel-case one wins: keys come sorted, "-" sorts before
    // capital letters, and the later value overwrites.
    for (auto& [key, value] : settings.items()) values_[camel_from_kebab(key)] = value;
  }

  void take(const char* key, bool& out) {
    auto* v = find(key);
    if (!v) return;
    if (!v->is_boolean()) return refuse(key, "expected true or false");
    out = v->get<bool>();
  }
  void take(const char* key, std::string& out) {
    auto* v = find(key);
    if (!v) return;
    if (!v->is_string()) return refuse(key, "expected a text");
    out = v->get<std::string>();
  }
  template <class T>
  void take(const char* key, std::optional<T>& out) {
    if (!find(key)) return;
    T value{};
    take(key, value);
    // After a refusal this stores an empty value, but the kept failure means the config is not
    // returned.
    out = value;
  }
  // A length (positive) or a position, in pixels.
  void take(const char* key, double& out, bool length) {
    auto* v = find(key);
    if (!v) return;
    if (!v->is_number()) return refuse(key, "expected a number");
    double value = v->get<double>();
    // NaN passes both comparisons, so it needs the isfinite test. A length of 0.5 is refused,
    // while a position may be 0 or negative.
    if (!std::isfinite(value) || std::abs(value) > kLargestLength || (length && value < 1))
      return refuse(key, length ? "expected a length from 1 to 32767" : "expected a position from -32767 to 32767");
    out = value;
  }
  void take(const char* key, std::optional<double>& out, bool length) {
    if (!find(key)) return;
    double value = 0;
    take(key, value, length);
    out = value;
  }
  const nlohmann::json* find(const char* key) const {
    auto it = values_.find(key);
    // An explicit null counts as absent, so it leaves the default in place.
    return it == values_.end() || it->is_null() ? nullptr : &*it;
  }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void refuse(const char* key, const char* reason) {
    // The order of the take() calls decides which error is reported: with a bad width and a bad
    // title, it is width.
    if (!failure_) failure_ = std::string("invalid window setting `") + key + "`: " + reason;
  }

  nlohmann::json values_ = nlohmann::json::object();
  std::optional<std::string> failure_;
};

}  // namespace

Result<WindowConfig> window_config_from_json(const nlohmann::json& settings) {
  if (!settings.is_object()) return error("window settings must be a JSON object");
  Reader r(settings);
  WindowConfig w;
  r.take("label", w.label);
  r.take("create", w.create);
  std::string url;
  r.take("url", url);
  // Without a url the default target stays; "settings.html" becomes App, a text with "://"
  // External.
  if (r.find("url") && r.find("url")->is_string()) {
    bool external = url.find("://") != std::string::npos;
    w.url = {external ? WindowUrl::Kind::External : WindowUrl::Kind::App, url};
  }
  r.take("userAgent", w.user_agent);
  r.take("dragDropEnabled", w.drag_drop_enabled);
  r.take("center", w.center);
  r.take("x", w.x, false);
  r.take("y", w.y, false);
  r.take("width", w.width, true);
  r.take("height", w.height, true);
  r.take("minWidth", w.min_width, true);
  r.take("minHeight", w.min_height, true);
  r.take("resizable", w.resizable);
  r.take("title", w.title);
  r.take("maximized", w.maximized);
  r.take("visible", w.visible);
  r.take("decorations", w.decorations);
  r.take("alwaysOnTop", w.always_on_top);
  r.take("skipTaskbar", w.skip_taskbar);
  r.take("zoomHotkeysEnabled", w.zoom_hotkeys_enabled);
  r.take("devtools", w.devtools);
  r.take("javascriptDisabled", w.javascript_disabled);
  if (r.failure()) return error(*r.failure());
  return w;
}

}  // namespace talvane::framework
