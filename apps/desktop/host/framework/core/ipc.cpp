/*
 * Splits plugin command names and words the reply for an unknown command.
 */
#include "framework/core/ipc.h"

namespace talvane::framework {

std::optional<CommandName> parse_plugin_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix)) return std::nullopt;
  auto rest = name.substr(prefix.size());
  auto bar = rest.find('|');
  // Without a bar the rest is all namespace: "plugin:event" gives "event" and an empty command,
  // not nothing.
  if (bar == std::string_view::npos) return CommandName{std::string(rest), ""};
  return CommandName{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

}  // namespace talvane::framework
