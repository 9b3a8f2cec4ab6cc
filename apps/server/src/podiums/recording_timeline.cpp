/*
 * Converts between device time and recording time through a list of running spans, ordered and
 * without overlap, of which only the last may be open. Pausing closes that span and resuming
 * appends another, so sums over the spans skip the gaps.
 */
#include "podiums/recording_timeline.h"

#include <algorithm>

namespace talvane::podiums {

namespace {
int64_t nanoseconds(RecordingTimeline::Clock::duration span) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
}
}  // namespace

void RecordingTimeline::pause(Clock::time_point at) {
  if (!running()) return;
  spans_.back().end = std::max(at, spans_.back().start);
}

void RecordingTimeline::resume(Clock::time_point at) {
  if (running()) return;
  // Clamping to the previous end keeps the spans in order, which the early break in
  // recorded_before relies on.
  spans_.push_back({std::max(at, *spans_.back().end), std::nullopt});
}

int64_t RecordingTimeline::recorded_before(Clock::time_point t) const {
  int64_t total = 0;
  for (const auto& span : spans_) {
    if (t <= span.start) break;
    const auto end = span.end ? std::min(*span.end, t) : t;
    total += nanoseconds(end - span.start);
  }
  return total;
}

bool RecordingTimeline::running_at(Clock::time_point t) const {
  for (const auto& span : spans_)
    if (t >= span.start && (!span.end || t < *span.end)) return true;
  return false;
}

// Started at 0 s, paused at 10 s and resumed at 15 s, a recorded 12 s gives 15 + (12 - 10) = 17 s;
// a recorded 8 s lies before the last resume and gives nothing.
std::optional<RecordingTimeline::Clock::time_point> RecordingTimeline::when_recorded(int64_t recorded_ns) const {
  if (!running()) return std::nullopt;
  const auto& last = spans_.back();
  const int64_t before = recorded_before(last.start);
  if (recorded_ns < before) return std::nullopt;
  return last.start + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(recorded_ns - before));
}

}  // namespace talvane::podiums
