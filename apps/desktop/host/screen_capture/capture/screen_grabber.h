#pragma once
// Reads one area of a drawable again and again: into memory shared with the X server
// (MIT-SHM) where the server offers it, which spares copying every frame through the
// connection; otherwise with a plain XGetImage.
#include "screen_capture/capture/x11_include.h"

#include <X11/extensions/XShm.h>

#include <optional>
#include <vector>

#include "screen_capture/capture/pixel_view.h"
#include "screen_capture/capture/x11_handles.h"

namespace talvane::screen_capture {

class ScreenGrabber {
 public:
  // The area must lie inside the drawable; `display` outlives the grabber and is used by one thread.
  ScreenGrabber(Display* display, Drawable drawable, int x, int y, unsigned width, unsigned height);
  ~ScreenGrabber();
  ScreenGrabber(const ScreenGrabber&) = delete;
  ScreenGrabber& operator=(const ScreenGrabber&) = delete;

  // The area as it is now, valid until the next grab; nothing when the server refuses the read
  // (the window is not viewable, partly off screen or gone).
  std::optional<PixelView> grab();
  bool shared_memory() const { return shared_ != nullptr; }

 private:
  bool attach_shared(Visual* visual, int depth);

  Display* display_;
  Drawable drawable_;
  int x_, y_;
  unsigned width_, height_;
  XShmSegmentInfo segment_{};
  XImage* shared_ = nullptr;
  ImageHandle plain_;
  std::vector<uint8_t> converted_;  // a plain image whose pixels are not 32-bit bytes
};

}  // namespace talvane::screen_capture
