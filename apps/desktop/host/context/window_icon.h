#pragma once
#include "framework/core/config.h"

namespace talvane {

// The default window icon: 32 × 32 RGBA, rows top to bottom, corners transparent.
framework::IconImage default_window_icon();

}  // namespace talvane
