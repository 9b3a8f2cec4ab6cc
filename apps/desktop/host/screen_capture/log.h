#pragma once
// One line per message on standard error, with a level and this component's target.
#include <string_view>

namespace talvane::screen_capture {

enum class LogLevel { info, warn, error };

void log_line(LogLevel level, std::string_view message);

}  // namespace talvane::screen_capture
