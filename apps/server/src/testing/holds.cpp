/*
 * Blocks callers on a shared set of paths until it is emptied or their minute runs out.
 */
#include "testing/holds.h"

#include <chrono>

namespace talvane::testing {

void HoldTable::hold(const std::string& path) {
  std::lock_guard lock(mutex_);
  paths_.insert(path);
}

bool HoldTable::holds(const std::string& path) {
  std::lock_guard lock(mutex_);
  return paths_.contains(path);
}

void HoldTable::wait(const std::string& path) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so a path nobody holds returns at once.
  released_.wait_for(lock, std::chrono::minutes(1), [&] { return !paths_.contains(path); });
}

void HoldTable::release_all() {
  {
    std::lock_guard lock(mutex_);
    paths_.clear();
  }
  released_.notify_all();
}

}  // namespace talvane::testing
