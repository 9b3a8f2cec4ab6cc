#pragma once
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace talvane::testing {

// "Keep calls to this path waiting until told to let them go": a network that
// is slow to order. A call waits a minute at most, so that a test that forgets
// to let go cannot keep the server from stopping. Safe to use from several threads.
class HoldTable {
 public:
  void hold(const std::string& path);
  bool holds(const std::string& path);
  // Returns once the path is no longer held, or a minute on.
  void wait(const std::string& path);
  void release_all();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::set<std::string> paths_;
};

}  // namespace talvane::testing
