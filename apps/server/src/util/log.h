#pragma once
#include <string_view>

namespace talvane {

// One line to the log (stderr), whole even when several threads write at once.
void log_line(std::string_view line);

}  // namespace talvane
