/*
 * Asks the X server for its RandR monitors and copies them into plain structs. The extension and
 * its version are checked first, because the monitor request exists only from RandR 1.5 on. The
 * request runs under an error trap, so a server error comes back as a Result.
 */
#include "screen_capture/capture/monitors.h"

#include "screen_capture/capture/x11_handles.h"
#include "screen_capture/capture/x_error_trap.h"

namespace talvane::screen_capture {

Result<std::vector<MonitorInfo>> list_monitors(Display* display) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor)) {
    return error("the X server has no RandR extension");
  }
  // 1.4 is turned away, 1.5 and 2.0 pass.
  if (major < 1 || (major == 1 && minor < 5)) {
    return error("the X server's RandR " + std::to_string(major) + "." + std::to_string(minor) +
                 " has no monitor list (1.5 needed)");
  }
  XErrorTrap trap(display);
  int count = 0;
  // True asks for active monitors only.
  MonitorsHandle monitors(XRRGetMonitors(display, DefaultRootWindow(display), True, &count));
  if (auto failure = trap.take_error()) return error(*failure);
  // Null with a count of 0 is not an error and gives an empty list.
  if (!monitors && count != 0) return error("the X server gave no monitor list");

  std::vector<MonitorInfo> list;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& monitor = monitors.get()[i];
    const auto handle = monitor.noutput > 0 ? monitor.outputs[0] : monitor.name;
    list.push_back({uint32_t(handle), monitor.x, monitor.y, uint32_t(monitor.width), uint32_t(monitor.height),
                    monitor.primary != 0});
  }
  return list;
}

}  // namespace talvane::screen_capture
