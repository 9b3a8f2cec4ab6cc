// The audio commands where no sound server is involved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "screen_capture/screen_capture.h"
#include "screen_capture/system_audio/poison_on_unwind.h"

namespace talvane::screen_capture {
namespace {

// Keeps only a count: these tests need to know that nothing was sent, not what.
class CountingSink : public EventSink {
 public:
  void emit_all(const std::string&, nlohmann::json) override { ++events; }
  int events = 0;
};

TEST(SystemAudioState, ABrokenLockRefusesBothCommandsAndTouchesNothing) {
  CountingSink sink;
  SystemAudioState state;
  // Set by hand in place of an earlier failure that left the state marked.
  state.poisoned = true;
  // The second round shows that a refused command does not clear the mark.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Status started = start_system_audio(sink, state);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error(), "Lock failed");
    const Status stopped = stop_system_audio(state);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error(), "Lock failed");
  }
  EXPECT_EQ(sink.events, 0);
  EXPECT_FALSE(state.stream);
}

// The second call finds the state as the first left it, so stopping has to be repeatable and must
// not mark the state.
TEST(SystemAudioState, StoppingWhenNothingRunsAnswersNullTwice) {
  SystemAudioState state;
  EXPECT_TRUE(stop_system_audio(state).ok());
  EXPECT_TRUE(stop_system_audio(state).ok());
  EXPECT_FALSE(state.poisoned);
}

TEST(SystemAudioState, NoSoundServerMeansNoOutputDevice) {
  ::setenv("PULSE_SERVER", "unix:/nonexistent/talvane-no-such-server", 1);
  // The address set above names a socket that does not exist, so connecting fails. It stays set
  // for the rest of the process.
  CountingSink sink;
  SystemAudioState state;
  const Status started = start_system_audio(sink, state);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error(), "No output device available for loopback");
  EXPECT_EQ(sink.events, 0);
  // An error returned as a Status is an ordinary outcome; the mark is for exceptions, and the
  // state stays usable.
  EXPECT_FALSE(state.poisoned);
}

// The first guard leaves its scope normally and the second by a throw. Unwinding destroys the
// second before the catch block runs, so the mark is already set when it is checked.
TEST(PoisonOnUnwind, MarksOnlyWhenAFailureLeavesTheScope) {
  bool poisoned = false;
  { PoisonOnUnwind guard(poisoned); }
  EXPECT_FALSE(poisoned);
  try {
    PoisonOnUnwind guard(poisoned);
    throw std::runtime_error("lost");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(poisoned);
}

// The throw destroys cleanup, whose destructor makes a guard while that exception is still in
// flight. One exception is uncaught both when the guard begins and when it ends, so nothing failed
// within its scope. Asking merely whether some exception is in flight would set the mark here.
TEST(PoisonOnUnwind, IgnoresAFailureAlreadyUnwindingWhenTheScopeBegan) {
  struct Cleanup {
    bool& poisoned;
    ~Cleanup() {
      PoisonOnUnwind guard(poisoned);  // runs during unwinding, ends normally
    }
  };
  bool poisoned = false;
  try {
    Cleanup cleanup{poisoned};
    throw std::runtime_error("elsewhere");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(poisoned);
}

}  // namespace
}  // namespace talvane::screen_capture
