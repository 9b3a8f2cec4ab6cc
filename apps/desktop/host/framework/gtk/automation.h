#pragma once
// Test builds only: runs a script in a window's page on request and answers
// with its result, so end-to-end tests can act as the page would.
#include <memory>
#include <string>

namespace talvane::gtk {

class Runtime;

class Automation {
 public:
  // Nothing when the test hooks give no socket path.
  static std::unique_ptr<Automation> start(Runtime& runtime);
  ~Automation();
  struct Impl;

 private:
  Automation() = default;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talvane::gtk
