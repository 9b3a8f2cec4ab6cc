/*
 * Buffers bytes until enough whole frames are present, then hands them on as floats and keeps any
 * partial frame for the next append.
 */
#include "screen_capture/system_audio/sample_gatherer.h"

#include <cstring>

namespace talvane::screen_capture {

SampleGatherer::SampleGatherer(unsigned channels, Deliver deliver)
    : frame_bytes_(sizeof(float) * (channels ? channels : 1)), deliver_(std::move(deliver)) {}

void SampleGatherer::append(std::span<const std::byte> bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  // With 6 channels a frame is 24 bytes, so 1,024 pending bytes hold 42 whole frames, or 252
  // samples, and still wait.
  if (pending_.size() / frame_bytes_ * frame_bytes_ / sizeof(float) < minimum_samples) return;
  deliver_whole_frames();
}

void SampleGatherer::flush() {
  if (pending_.size() >= frame_bytes_) deliver_whole_frames();
}

void SampleGatherer::deliver_whole_frames() {
  const size_t whole_frames_bytes = pending_.size() / frame_bytes_ * frame_bytes_;
  samples_.resize(whole_frames_bytes / sizeof(float));
  std::memcpy(samples_.data(), pending_.data(), whole_frames_bytes);
  pending_.erase(pending_.begin(), pending_.begin() + whole_frames_bytes);
  deliver_(samples_);
}

}  // namespace talvane::screen_capture
