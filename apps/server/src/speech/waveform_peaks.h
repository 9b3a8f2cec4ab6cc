#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvane::speech {

// The number of peaks a waveform is drawn from.
inline constexpr size_t kWaveformBins = 8000;

// A recording's waveform, read from its samples as they stream past, in
// memory that does not grow with the recording: the audio is cut into
// kWaveformBins stretches of whole samples (at least one each), and each
// stretch's peak is the largest absolute sample in it (0 to 32768). Samples
// past the last whole stretch are left out; with fewer samples than bins the
// bins past the end stay 0.
class WaveformPeaks {
 public:
  void push(std::span<const int16_t> samples);
  std::vector<uint16_t> peaks() const;
  size_t samples() const { return total_; }

 private:
  // The peaks of blocks of `block_` samples, in order, and of the block being
  // filled. When there are too many, pairs are joined and blocks double, so a
  // stretch's edges are off by less than a quarter of a stretch at most, and
  // only ever include more, never less.
  uint16_t block_peak(size_t index) const { return index < blocks_.size() ? blocks_[index] : current_; }
  void close_block();

  std::vector<uint16_t> blocks_;
  size_t block_ = 1;
  uint16_t current_ = 0;
  size_t in_current_ = 0;
  size_t total_ = 0;
};

}  // namespace talvane::speech
