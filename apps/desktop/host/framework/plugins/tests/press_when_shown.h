#pragma once
// Answers a window of the display by keys, once that window is on screen.
#include <atomic>
#include <string>
#include <vector>

namespace talvane::testing {

// The first window titled `title` that is on screen, or "" while there is none.
std::string shown_window(const std::string& title);

// Focuses the window titled `title` once it is on screen, runs the xdotool commands `keys` in it
// (for example {"key", "Return"}) and answers its id, or "" if `stop` came first. A window that
// is found but not yet viewable refuses the focus (BadMatch), so that is tried again.
std::string press_when_shown(const std::string& title, const std::vector<std::string>& keys,
                             const std::atomic<bool>& stop);

}  // namespace talvane::testing
