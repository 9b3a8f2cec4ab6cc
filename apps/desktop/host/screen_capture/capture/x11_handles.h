/*
 * Pairs each kind of Xlib or XRandR allocation with the call that releases it, as unique_ptr
 * deleters. A null handle never reaches its deleter, so the result of a failed call can be wrapped
 * before it is checked.
 */
#pragma once
// Owners for Xlib and XRandR allocations.
#include "screen_capture/capture/x11_include.h"

#include <memory>

namespace talvane::screen_capture {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data) XFree(data);
  }
};
template <class T>
using XFreePtr = std::unique_ptr<T, XFreeDeleter>;

// Frees the pixel data along with the XImage structure.
struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImageHandle = std::unique_ptr<XImage, ImageDestroyer>;

struct MonitorsFreer {
  void operator()(XRRMonitorInfo* monitors) const { XRRFreeMonitors(monitors); }
};
using MonitorsHandle = std::unique_ptr<XRRMonitorInfo, MonitorsFreer>;

// Releases the strings together with the array that points to them.
struct TextListFreer {
  void operator()(char** list) const { XFreeStringList(list); }
};
using TextListHandle = std::unique_ptr<char*, TextListFreer>;

}  // namespace talvane::screen_capture
