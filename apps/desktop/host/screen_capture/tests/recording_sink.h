#pragma once
// An EventSink that keeps every event, for tests to wait on and inspect.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/event_sink.h"

namespace talvane::screen_capture::testing {

struct RecordedEvent {
  std::string name;
  nlohmann::json payload;
};

class RecordingSink : public EventSink {
 public:
  void emit_all(const std::string& event, nlohmann::json payload) override;

  // Runs inside emit_all for every "system-audio-config", before it is recorded.
  std::function<void()> on_config;

  std::vector<RecordedEvent> events() const;
  size_t count(const std::string& name) const;

  // Waits until at least `samples` samples of data arrived after the last
  // config event; the limit only keeps a broken capture from hanging the test.
  bool wait_for_samples(size_t samples, std::chrono::seconds limit = std::chrono::seconds(30));

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RecordedEvent> events_;
  size_t samples_since_config_ = 0;
};

}  // namespace talvane::screen_capture::testing
