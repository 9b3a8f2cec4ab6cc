#pragma once
#include <chrono>
#include <thread>

namespace talvane::test {

// Whether `condition` comes true within `limit`, asking every 20 ms: for
// what the server does in its own time (closing, expiring), on a machine that
// may be busy.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace talvane::test
