/*
 * Gives each libpulse object a unique_ptr that releases it with the matching library call, and
 * ties the loop's lock to a scope. Unref drops only the owner's reference, so disconnecting a
 * context or stream remains a separate, earlier step.
 */
#pragma once
// Owners for libpulse objects, and the main loop's lock as a scope.
#include <pulse/pulseaudio.h>

#include <memory>

namespace talvane::screen_capture {

struct MainloopFreer {
  void operator()(pa_threaded_mainloop* loop) const { pa_threaded_mainloop_free(loop); }
};
using MainloopHandle = std::unique_ptr<pa_threaded_mainloop, MainloopFreer>;

struct ContextUnref {
  void operator()(pa_context* context) const { pa_context_unref(context); }
};
using ContextHandle = std::unique_ptr<pa_context, ContextUnref>;

struct StreamUnref {
  void operator()(pa_stream* stream) const { pa_stream_unref(stream); }
};
using StreamHandle = std::unique_ptr<pa_stream, StreamUnref>;

struct OperationUnref {
  void operator()(pa_operation* operation) const { pa_operation_unref(operation); }
};
using OperationHandle = std::unique_ptr<pa_operation, OperationUnref>;

// Not for use inside loop callbacks: they already run with the lock held, and libpulse forbids
// locking from the loop's thread.
class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

}  // namespace talvane::screen_capture
