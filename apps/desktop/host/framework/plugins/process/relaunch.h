#pragma once
#include <string>
#include <vector>

namespace talvane::framework {

// Starts this program again with `args` once this process has finished ending
// normally: after the windows, the saved stores and the single-instance socket are gone.
void relaunch_at_exit(std::vector<std::string> args);

}  // namespace talvane::framework
