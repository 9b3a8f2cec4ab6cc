#pragma once
// Joins the server's fragments into runs of whole frames of at least 256
// samples, so short fragments are sent later rather than lost.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace talvane::screen_capture {

class SampleGatherer {
 public:
  using Deliver = std::function<void(std::span<const float>)>;
  static constexpr size_t minimum_samples = 256;

  SampleGatherer(unsigned channels, Deliver deliver);

  // Bytes of interleaved 32-bit floats, cut anywhere.
  void append(std::span<const std::byte> bytes);

  // Sends the whole frames held back, however few: the stream has ended.
  void flush();

  // Samples held back, waiting for the run to reach its minimum.
  size_t pending_samples() const { return pending_.size() / sizeof(float); }

 private:
  size_t frame_bytes_;
  Deliver deliver_;
  std::vector<std::byte> pending_;
  std::vector<float> samples_;

  void deliver_whole_frames();
};

}  // namespace talvane::screen_capture
