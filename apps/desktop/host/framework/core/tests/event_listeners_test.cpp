/*
 * Follows one listener table through adding, removing and forgetting, with two windows and two
 * events to show that entries stay apart. The steps build on each other, so their order matters.
 */
#include "framework/core/event_listeners.h"

#include <gtest/gtest.h>

using talvane::framework::EventListeners;

TEST(EventListeners, KnowsWhoListensForWhatUntilTheyStopOrTheirPageGoes) {
  EventListeners listeners;
  listeners.add("panel-s-1-notes", "window-close-requested", 1);
  // The same window and event under a second id is a registration of its own, not a replacement
  // for the first.
  listeners.add("panel-s-1-notes", "window-close-requested", 2);
  listeners.add("main", "qv:seek-request", 3);
  EXPECT_TRUE(listeners.has("panel-s-1-notes", "window-close-requested"));
  EXPECT_FALSE(listeners.has("main", "window-close-requested"));
  EXPECT_FALSE(listeners.has("panel-s-1-video", "window-close-requested"));

  // One of two handlers gone: the page still listens.
  listeners.remove("panel-s-1-notes", 1);
  EXPECT_TRUE(listeners.has("panel-s-1-notes", "window-close-requested"));
  // Another window cannot end this window's listening.
  listeners.remove("main", 2);
  EXPECT_TRUE(listeners.has("panel-s-1-notes", "window-close-requested"));
  listeners.remove("panel-s-1-notes", 2);
  EXPECT_FALSE(listeners.has("panel-s-1-notes", "window-close-requested"));

  listeners.add("panel-s-1-notes", "window-close-requested", 4);
  // Unlike remove, forget needs no id: it drops what the window still had and leaves the entries
  // of main in place.
  listeners.forget("panel-s-1-notes");
  EXPECT_FALSE(listeners.has("panel-s-1-notes", "window-close-requested"));
  EXPECT_TRUE(listeners.has("main", "qv:seek-request"));
}
