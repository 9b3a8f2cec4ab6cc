#pragma once
// Marks a lock as broken when a failure unwinds past the code holding it,
// so later callers refuse to trust what it guards.
#include <exception>

namespace talvane::screen_capture {

class PoisonOnUnwind {
 public:
  explicit PoisonOnUnwind(bool& poisoned) : poisoned_(poisoned), exceptions_at_entry_(std::uncaught_exceptions()) {}
  ~PoisonOnUnwind() {
    if (std::uncaught_exceptions() > exceptions_at_entry_) poisoned_ = true;
  }
  PoisonOnUnwind(const PoisonOnUnwind&) = delete;
  PoisonOnUnwind& operator=(const PoisonOnUnwind&) = delete;

 private:
  bool& poisoned_;
  int exceptions_at_entry_;
};

}  // namespace talvane::screen_capture
