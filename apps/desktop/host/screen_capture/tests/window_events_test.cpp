/*
 * Checks an event sink bound to one window: whatever is emitted to all through it reaches the app
 * addressed to that window's label, in contrast to the "*" target of a plain broadcast, and a
 * failing emit is swallowed instead of thrown.
 */
#include <gtest/gtest.h>

#include "framework/core/testing/fake_app.h"
#include "screen_capture/system_audio/window_events.h"

namespace talvane::screen_capture {
namespace {

TEST(WindowEvents, SendsTheSystemAudioToTheMainWindowAlone) {
  testing::FakeApp app;
  WindowEvents events(app, "main");
  events.emit_all("system-audio-config", {{"sampleRate", 48000}, {"channels", 2}});
  events.emit_all("system-audio-data", {0.5, -0.5});
  const auto sent = app.events();
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& event : sent) EXPECT_EQ(event.target, "main") << event.event;
  // A window that refuses the event does not stop the stream.
  app.fail_emits("the application is closing");
  EXPECT_NO_THROW(events.emit_all("system-audio-data", {0.0}));
}

}  // namespace
}  // namespace talvane::screen_capture
