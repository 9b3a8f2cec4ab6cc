#include "screen_capture/system_audio/sample_gatherer.h"

#include <cstring>

namespace talvane::screen_capture {

SampleGatherer::SampleGatherer(unsigned channels, Deliver deliver)
    : frame_bytes_(sizeof(float) * (channels ? channels : 1)), deliver_(std::move(deliver)) {}

void SampleGatherer::append(std::span<const std::byte> bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const size_t whole_frames_bytes = pending_.size() / frame_bytes_ * frame_bytes_;
  if (whole_frames_bytes / sizeof(float) < minimum_samples) return;
  samples_.resize(whole_frames_bytes / sizeof(float));
  std::memcpy(samples_.data(), pending_.data(), whole_frames_bytes);
  pending_.erase(pending_.begin(), pending_.begin() + whole_frames_bytes);
  deliver_(samples_);
}

}  // namespace talvane::screen_capture
