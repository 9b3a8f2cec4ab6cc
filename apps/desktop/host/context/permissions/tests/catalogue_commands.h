#pragma once
// The commands a manifest names: every command has exactly one denying
// permission that denies it, whatever its allowing permissions look like.
#include <set>
#include <string>

#include "framework/core/permissions/plugin_manifest.h"

namespace talvane {

inline std::set<std::string> manifest_commands(const framework::PluginManifest& manifest) {
  std::set<std::string> commands;
  for (const auto& [id, permission] : manifest.permissions) {
    commands.insert(permission.denied_commands.begin(), permission.denied_commands.end());
  }
  return commands;
}

// "plugin:window|close" is filed under "core:window"; plugins under their own name.
inline std::string manifest_key_of_namespace(const std::string& name_space) {
  static const std::set<std::string> kCoreGroups = {"app",       "event", "image",   "menu",  "path",
                                                    "resources", "tray",  "webview", "window"};
  return kCoreGroups.count(name_space) ? "core:" + name_space : name_space;
}

}  // namespace talvane
