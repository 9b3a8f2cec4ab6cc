#pragma once
// Reads back a thumbnail data URL, as a page would.
#include <optional>
#include <string>

#include "screen_capture/capture/rgba_image.h"

namespace talvane::screen_capture::testing {

// Nothing unless the text is "data:image/png;base64,…" with a valid PNG.
std::optional<RgbaImage> decode_png_data_url(const std::string& url);

}  // namespace talvane::screen_capture::testing
