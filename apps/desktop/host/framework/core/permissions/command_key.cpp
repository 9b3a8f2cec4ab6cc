/*
 * Recognises plugin command keys and splits them into views of the caller's text, which must
 * outlive the parts.
 */
#include "framework/core/permissions/command_key.h"

namespace talvane::framework {

bool is_plugin_command(std::string_view command_key) { return command_key.starts_with(kPluginCommandPrefix); }

std::optional<CommandKeyParts> split_command_key(std::string_view command_key) {
  if (!is_plugin_command(command_key)) return std::nullopt;
  const std::string_view rest = command_key.substr(kPluginCommandPrefix.size());
  const auto bar = rest.find('|');
  // The first bar splits: "plugin:fs|a|b" gives "fs" and "a|b", while "plugin:fs|" gives nothing.
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return std::nullopt;
  return CommandKeyParts{rest.substr(0, bar), rest.substr(bar + 1)};
}

}  // namespace talvane::framework
