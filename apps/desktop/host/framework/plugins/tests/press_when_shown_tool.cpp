// For journeys written in other languages: waits for a window titled TITLE, then runs the
// xdotool commands in it. Exits 0 once done, 1 when the window did not show in time.
// usage: talvane-press-when-shown TIMEOUT_MS TITLE XDOTOOL_COMMAND...
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "press_when_shown.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TIMEOUT_MS TITLE XDOTOOL_COMMAND...\n", argv[0]);
    return 2;
  }
  const auto timeout = std::chrono::milliseconds(std::stol(argv[1]));
  const std::string title = argv[2];
  const std::vector<std::string> keys(argv + 3, argv + argc);
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread timer([&] {
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, timeout, [&] { return finished; })) stop = true;
  });
  const std::string id = talvane::testing::press_when_shown(title, keys, stop);
  {
    std::lock_guard lock(mutex);
    finished = true;
  }
  done.notify_one();
  timer.join();
  if (id.empty()) {
    std::fprintf(stderr, "no window titled \"%s\" showed in time\n", title.c_str());
    return 1;
  }
  return 0;
}
