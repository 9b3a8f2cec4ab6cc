/*
 * Stores events under one mutex and counts the samples since the last config, so that a test
 * thread can sleep until enough audio has come.
 */
#include "screen_capture/tests/recording_sink.h"

namespace talvane::screen_capture::testing {

void RecordingSink::emit_all(const std::string& event, nlohmann::json payload) {
  // Called before the lock is taken, so the callback may itself use events() or count() without
  // deadlocking.
  if (event == "system-audio-config" && on_config) on_config();
  {
    std::lock_guard lock(mutex_);
    if (event == "system-audio-config") samples_since_config_ = 0;
    // Has to read the size before the payload is moved away below. 300 samples, a config and 100
    // more samples leave the count at 100.
    if (event == "system-audio-data" && payload.is_array()) samples_since_config_ += payload.size();
    events_.push_back({event, std::move(payload)});
  }
  changed_.notify_all();
}

std::vector<RecordedEvent> RecordingSink::events() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, which later events cannot change.
  return events_;
}

size_t RecordingSink::count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& event : events_) n += event.name == name;
  return n;
}

bool RecordingSink::wait_for_samples(size_t samples, std::chrono::seconds limit) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so samples that came earlier count and the call may
  // return at once.
  return changed_.wait_for(lock, limit, [&] { return samples_since_config_ >= samples; });
}

}  // namespace talvane::screen_capture::testing
