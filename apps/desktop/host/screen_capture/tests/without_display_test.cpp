/*
 * Checks the error text of listing capture sources when no X display can be reached.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "screen_capture/screen_capture.h"

namespace talvane::screen_capture {
namespace {

struct DisplayCase {
  const char* display;  // nullptr: unset
  const char* error;
};

class WithoutDisplay : public ::testing::TestWithParam<DisplayCase> {};

// Each case sets or clears DISPLAY itself before listing, so the cases do not depend on their
// order.
TEST_P(WithoutDisplay, SaysWhyNothingCanBeListed) {
  if (GetParam().display) {
    ::setenv("DISPLAY", GetParam().display, 1);
  } else {
    ::unsetenv("DISPLAY");
  }
  const auto sources = list_capture_sources();
  ASSERT_FALSE(sources.ok());
  EXPECT_EQ(sources.error(), GetParam().error);
}

// An empty DISPLAY is treated like an unset one, while a display that cannot be opened is named in
// the message.
INSTANTIATE_TEST_SUITE_P(
    Displays, WithoutDisplay,
    ::testing::Values(DisplayCase{nullptr, "Failed to list monitors: no X display (DISPLAY is not set)"},
                      DisplayCase{"", "Failed to list monitors: no X display (DISPLAY is not set)"},
                      DisplayCase{":4095.0", "Failed to list monitors: cannot open X display \":4095.0\""}));

}  // namespace
}  // namespace talvane::screen_capture
