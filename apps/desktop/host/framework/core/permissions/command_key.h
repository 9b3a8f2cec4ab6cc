#pragma once
// Command names as pages send them: a host command is a bare name
// ("popout_emit"); a framework or plugin command is "plugin:<namespace>|<name>".
#include <optional>
#include <string_view>

namespace talvane::framework {

inline constexpr std::string_view kPluginCommandPrefix = "plugin:";

struct CommandKeyParts {
  std::string_view name_space;  // "window", "fs"
  std::string_view command;     // "close", "write_file"
};

bool is_plugin_command(std::string_view command_key);

// Nothing when the key is not of the plugin form or either part is empty.
std::optional<CommandKeyParts> split_command_key(std::string_view command_key);

}  // namespace talvane::framework
