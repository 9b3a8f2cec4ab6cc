#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace talvane::testing {

// "Make the next N calls to this path fail with this status." Safe to use
// from several threads.
class FaultTable {
 public:
  // An empty method matches every method.
  void add(const std::string& method, const std::string& path, int status, int count);
  // The status to fail with, spending one of the fault's calls.
  std::optional<int> take(const std::string& method, const std::string& path);
  void clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
  }

 private:
  struct Fault {
    std::string method;
    std::string path;
    int status;
    int remaining;
  };
  std::mutex mutex_;
  std::vector<Fault> faults_;
};

}  // namespace talvane::testing
