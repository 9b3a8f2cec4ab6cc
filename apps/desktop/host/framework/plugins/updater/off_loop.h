#pragma once
#include <glib.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace talvane::framework {

// Runs slow work (network) on a thread of its own while this thread keeps serving
// the main loop, so windows stay responsive and queued events reach the pages.
template <class T>
T run_off_loop(std::function<T()> work) {
  std::atomic<bool> done{false};
  std::optional<T> result;
  GMainContext* context = g_main_context_default();
  std::thread worker([&] {
    result.emplace(work());
    done = true;
    g_main_context_wakeup(context);
  });
  while (!done) g_main_context_iteration(context, TRUE);
  worker.join();
  // Events the worker raised last are still queued: deliver them before the answer.
  while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
  return std::move(*result);
}

}  // namespace talvane::framework
