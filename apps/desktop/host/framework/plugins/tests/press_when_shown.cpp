/*
 * Polls the display with xdotool until a window with the title can be focused, then sends it the
 * keys, or gives up when another thread sets the stop flag.
 */
#include "press_when_shown.h"

#include <glib.h>

#include "private_home.h"

namespace talvane::testing {

std::string shown_window(const std::string& title) {
  std::string ids;
  if (!run_program({"xdotool", "search", "--onlyvisible", "--name", title}, &ids)) return "";
  // xdotool prints one id per line, so the first line is kept; without a line break the whole text
  // is.
  return ids.substr(0, ids.find('\n'));
}

std::string press_when_shown(const std::string& title, const std::vector<std::string>& keys,
                             const std::atomic<bool>& stop) {
  while (!stop) {
    std::string id = shown_window(title);
    if (!id.empty()) {
      std::vector<std::string> command{"xdotool", "windowfocus", "--sync", id};
      command.insert(command.end(), keys.begin(), keys.end());
      if (run_program(command)) return id;
    }
    g_usleep(20000);
  }
  return "";
}

}  // namespace talvane::testing
