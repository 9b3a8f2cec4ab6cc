#pragma once
// Xlib with its `Status` macro removed: it would rewrite talvane::Status.
// Xlib's own status results are plain ints.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#undef Status
