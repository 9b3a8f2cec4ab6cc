#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace talvane::podiums {

// A recording's time against the device's clock: it runs from its start,
// stops while paused and runs again on resuming. Times in the recording
// leave the pauses out, so the file plays the running stretches end to end.
class RecordingTimeline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RecordingTimeline(Clock::time_point start) { spans_.push_back({start, std::nullopt}); }

  // Both ignore a call that changes nothing, and a time before the last change.
  void pause(Clock::time_point at);
  void resume(Clock::time_point at);
  bool running() const { return !spans_.back().end.has_value(); }
  Clock::time_point start() const { return spans_.front().start; }

  // Nanoseconds of the recording before device time `t`.
  int64_t recorded_before(Clock::time_point t) const;
  // Whether the recording was running at device time `t`.
  bool running_at(Clock::time_point t) const;
  // The device time at which the recording reaches `recorded_ns`, if it
  // gets there while running from the last resume on.
  std::optional<Clock::time_point> when_recorded(int64_t recorded_ns) const;

 private:
  struct Span {
    Clock::time_point start;
    std::optional<Clock::time_point> end;
  };
  std::vector<Span> spans_;
};

}  // namespace talvane::podiums
