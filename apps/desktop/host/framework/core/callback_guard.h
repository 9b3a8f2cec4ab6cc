#pragma once
// Code that a C library calls back (GLib, GTK, WebKit, PulseAudio) must not let an
// exception unwind through the library's frames: that ends the process. Each such
// callback runs its body through guarded(), which reports the failure instead.
#include <exception>
#include <utility>

namespace talvane {

// Writes "<where>: <what>" to standard error.
void report_callback_failure(const char* where, const char* what) noexcept;

// Runs body(); true when it returned, false (after reporting) when it threw.
template <class Body>
bool guarded(const char* where, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& e) {
    report_callback_failure(where, e.what());
  } catch (...) {
    report_callback_failure(where, "unknown exception");
  }
  return false;
}

}  // namespace talvane
