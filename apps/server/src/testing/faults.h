#pragma once
#include <optional>
#include <string>
#include <vector>

namespace talvane::testing {

// "Make the next N calls to this path fail with this status."
class FaultTable {
 public:
  // An empty method matches every method.
  void add(const std::string& method, const std::string& path, int status, int count);
  // The status to fail with, spending one of the fault's calls.
  std::optional<int> take(const std::string& method, const std::string& path);
  void clear() { faults_.clear(); }

 private:
  struct Fault {
    std::string method;
    std::string path;
    int status;
    int remaining;
  };
  std::vector<Fault> faults_;
};

}  // namespace talvane::testing
