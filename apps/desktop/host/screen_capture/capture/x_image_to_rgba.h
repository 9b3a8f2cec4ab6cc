#pragma once
#include "screen_capture/capture/x11_include.h"

#include <optional>

#include "screen_capture/capture/rgba_image.h"

namespace talvane::screen_capture {

// An opaque RGBA copy of a true-colour area of a drawable, or nothing when
// the server refuses the read (not viewable, partly off screen, gone).
std::optional<RgbaImage> capture_drawable(Display* display, Drawable drawable, int x, int y, unsigned width,
                                          unsigned height);

// The pixel conversion alone: nothing when the image is not true colour.
std::optional<RgbaImage> x_image_to_rgba(XImage& image);

}  // namespace talvane::screen_capture
