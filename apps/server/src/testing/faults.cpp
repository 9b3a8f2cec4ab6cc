/*
 * Keeps planned failures in a mutex-guarded list; a call spends the first entry matching its path
 * and method, so faults on one path run out in the order they were added.
 */
#include "testing/faults.h"

#include <algorithm>

namespace talvane::testing {

void FaultTable::add(const std::string& method, const std::string& path, int status, int count) {
  std::lock_guard lock(mutex_);
  faults_.push_back(Fault{method, path, status, count});
}

std::optional<int> FaultTable::take(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  for (auto& fault : faults_) {
    if (fault.path != path || (!fault.method.empty() && fault.method != method) || fault.remaining <= 0) continue;
    --fault.remaining;
    // Copied before the erase, which may remove the entry `fault` refers to.
    const int status = fault.status;
    std::erase_if(faults_, [](const Fault& spent) { return spent.remaining <= 0; });
    return status;
  }
  return std::nullopt;
}

}  // namespace talvane::testing
