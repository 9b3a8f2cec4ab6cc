/*
 * Checks that the process plugin ends the app with the requested exit code, 0 when none is given,
 * and that a restart really starts the program again, which needs a separate probe program.
 */
#include <gtest/gtest.h>

#include "call.h"
#include "framework/core/testing/fake_app.h"
#include "framework/plugins/process/process_plugin.h"
#include "private_home.h"

namespace talvane::testing {
namespace {

using json = nlohmann::json;

TEST(Process, ExitEndsTheLoopWithTheCode) {
  FakeApp app;
  framework::ProcessPlugin process;
  value_of(call(process, app, "exit", {{"code", 3}}));
  EXPECT_EQ(app.exit_code(), 3);
  FakeApp other;
  value_of(call(process, other, "exit", json::object()));
  EXPECT_EQ(other.exit_code(), 0);
  EXPECT_FALSE(call(process, other, "exit", {{"code", "3"}}).ok());
}

TEST(Process, RestartStartsTheProgramAgainAfterItEnds) {
  std::string output;
  ASSERT_TRUE(run_program({TALVANE_RELAUNCH_PROBE}, &output));
  // The second run writes to the same output as the first, so one read catches both lines, and
  // their order shows that the first run ended before the new one printed.
  EXPECT_EQ(output, "first run asked to end with 0\nstarted again with talvane://session/42\n");
}

}  // namespace
}  // namespace talvane::testing
