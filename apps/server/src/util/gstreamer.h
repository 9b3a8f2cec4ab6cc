#pragma once
#include <gst/gst.h>

namespace talvane {

// GStreamer starts on first use, not at server start: most servers (and
// tests) never read a media file. False, with the reason logged, when it
// cannot start.
bool gstreamer_ready();

// Owners of GStreamer's and GLib's handles, for std::unique_ptr.
struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct CapsUnref {
  void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

}  // namespace talvane
