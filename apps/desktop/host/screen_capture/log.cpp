#include "screen_capture/log.h"

#include <cstdio>
#include <string>

namespace talvane::screen_capture {

namespace {
const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "INFO";
    case LogLevel::warn:
      return "WARN";
    case LogLevel::error:
      return "ERROR";
  }
  return "INFO";
}
}  // namespace

void log_line(LogLevel level, std::string_view message) {
  // Built first and written once, so lines from the audio thread never split.
  std::string line = level_name(level);
  line += " talvane::screen_capture: ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace talvane::screen_capture
