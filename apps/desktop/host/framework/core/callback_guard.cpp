/*
 * Formats a caught failure as one line and flushes it at once.
 */
#include "framework/core/callback_guard.h"

#include <cstdio>

namespace talvane {

void report_callback_failure(const char* where, const char* what) noexcept {
  std::fprintf(stderr, "talvane: %s failed: %s\n", where, what);
  std::fflush(stderr);
}

}  // namespace talvane
