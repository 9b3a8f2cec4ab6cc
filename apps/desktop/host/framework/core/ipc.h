#pragma once
// Routing of a page's call: who may call what, and who answers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/plugin.h"

namespace talvane::framework {

// "plugin:<namespace>|<command>"; anything else names one of the host's own commands.
struct CommandName {
  std::string ns;
  std::string command;
};
std::optional<CommandName> parse_plugin_command(std::string_view name);

struct AccessCheck {
  bool allowed = false;
  std::string refusal;
  nlohmann::json scope_allow = nlohmann::json::array();
  nlohmann::json scope_deny = nlohmann::json::array();
};
// Decides one plugin command for one window; built from the permission manifest.
using AccessChecker =
    std::function<AccessCheck(std::string_view command_key, std::string_view window_label, bool from_app_pages)>;

std::string command_not_found(std::string_view name);

}  // namespace talvane::framework
