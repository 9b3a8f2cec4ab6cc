/*
 * Recognises links by their configured schemes, keeps the latest ones for `get_current`, and
 * announces those that arrive after startup as an event. `setup` has to run first because it fills
 * the scheme list that the link test reads.
 */
#include "framework/plugins/deep_link.h"

#include <glib.h>

#include <algorithm>

#include "framework/core/app.h"
#include "framework/core/test_hooks.h"

namespace talvane::framework {

Status DeepLinkPlugin::setup(App& app, const nlohmann::json& settings) {
  if (settings.is_object() && settings.contains("desktop")) {
    const auto& desktop = settings.at("desktop");
    if (desktop.contains("schemes"))
      for (const auto& s : desktop.at("schemes")) {
        char* lowered = g_ascii_strdown(s.get<std::string>().c_str(), -1);
        schemes_.emplace_back(lowered);
        g_free(lowered);
      }
  }
  // Links among the first start's own arguments are the current links.
  std::vector<std::string> links;
  const auto& args = app.args();
  for (size_t i = 1; i < args.size(); ++i)
    if (is_deep_link(args[i])) links.push_back(args[i]);
  // Without a link `current_` stays unset, and `get_current` answers null instead of an empty
  // array.
  if (!links.empty()) current_ = links;
  return ok();
}

bool DeepLinkPlugin::is_deep_link(const std::string& text) const {
  // Text that is not an absolute URI, such as a plain flag or path, fails to parse and is no link.
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  char* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
  bool known = std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end();
  g_free(scheme);
  g_uri_unref(uri);
  return known;
}

void DeepLinkPlugin::handle_cli_arguments(App& app, const std::vector<std::string>& args) {
  // Only the program name plus one link counts; with further arguments `current_` stays as it was.
  if (args.size() != 2 || !is_deep_link(args[1])) return;
  current_ = std::vector<std::string>{args[1]};
  // Only test builds record this; the shipped host never writes a link anywhere (it may carry a sign-in key).
  test_hooks::probe({{"probe", "deep-link"}, {"url", args[1]}});
  app.emit_all(kNewUrlEvent, nlohmann::json::array({args[1]}));
}

std::optional<Reply> DeepLinkPlugin::invoke(App&, const Invocation&, const std::string& command) {
  if (command == "get_current") return current_ ? nlohmann::json(*current_) : nlohmann::json(nullptr);
  return std::nullopt;
}

}  // namespace talvane::framework
