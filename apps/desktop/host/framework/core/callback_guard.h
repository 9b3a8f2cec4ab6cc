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

// The same for a callback that answers: the body's value, or `fallback` when it threw.
template <class T, class Body>
T guarded_or(const char* where, T fallback, Body&& body) noexcept {
  T answer = fallback;
  if (!guarded(where, [&] { answer = std::forward<Body>(body)(); })) return fallback;
  return answer;
}

}  // namespace talvane
