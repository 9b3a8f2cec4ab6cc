#include "screen_capture/capture/x_error_trap.h"

#include <mutex>
#include <utility>

#include "framework/core/callback_guard.h"

namespace talvane::screen_capture {

namespace {
// Xlib's handler is process-wide: the source list runs on the main thread and the screen
// source on its own, so one thread at a time holds traps (nested ones on the same thread).
std::recursive_mutex trap_lock;
XErrorTrap* active_trap = nullptr;
// The handler that was there before the outermost trap.
XErrorHandler handler_outside_traps = nullptr;

// Taken before a trap reads the chain; given back when the trap ends.
XErrorTrap* lock_traps() {
  trap_lock.lock();
  return active_trap;
}
}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), enclosing_(lock_traps()) {
  XSync(display_, False);
  previous_ = XSetErrorHandler(&XErrorTrap::on_error);
  if (!enclosing_) handler_outside_traps = previous_;
  active_trap = this;
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  active_trap = enclosing_;
  if (!enclosing_) handler_outside_traps = nullptr;
  XSetErrorHandler(previous_);
  trap_lock.unlock();
}

std::optional<std::string> XErrorTrap::take_error() {
  XSync(display_, False);
  return std::exchange(first_error_, std::nullopt);
}

int XErrorTrap::on_error(Display* display, XErrorEvent* event) {
  if (active_trap && display == active_trap->display_) {
    if (!active_trap->first_error_) {
      char text[256] = {};
      XGetErrorText(display, event->error_code, text, sizeof text);
      guarded("X error", [&] { active_trap->first_error_ = text; });
    }
    return 0;
  }
  return handler_outside_traps ? handler_outside_traps(display, event) : 0;
}

}  // namespace talvane::screen_capture
