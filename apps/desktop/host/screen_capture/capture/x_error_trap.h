#pragma once
// Catches X errors of one connection while it lives, so a window that vanished
// or cannot be read fails one query instead of ending the process; errors of
// other connections still reach the handler that was installed before.
// Traps may nest; the innermost one takes the errors.
#include "screen_capture/capture/x11_include.h"

#include <optional>
#include <string>

namespace talvane::screen_capture {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits for the server to answer every request sent so far and gives the
  // description of the first error among them, if any; then starts afresh.
  std::optional<std::string> take_error();

 private:
  static int on_error(Display* display, XErrorEvent* event);

  Display* display_;
  XErrorTrap* enclosing_;
  XErrorHandler previous_;
  std::optional<std::string> first_error_;
};

}  // namespace talvane::screen_capture
