/*
 * Folds a stream of samples into the peaks of equal blocks, then reads the drawn bins off those
 * blocks. The push method fills one block at a time, and close_block stores it; once 64,000 are
 * stored, neighbours are merged to 32,000 and later blocks span twice as many samples.
 */
#include "speech/waveform_peaks.h"

#include <algorithm>

namespace talvane::speech {

namespace {
// Eight blocks a stretch or more once blocks are joined (32,000 to 64,000 blocks).
constexpr size_t kMaxBlocks = 8 * kWaveformBins;
}  // namespace

void WaveformPeaks::push(std::span<const int16_t> samples) {
  for (const int16_t sample : samples) {
    // Negated in 32 bits because -32768 has no positive int16_t; the result, 32768, still fits
    // uint16_t.
    const auto magnitude = static_cast<uint16_t>(sample < 0 ? -static_cast<int32_t>(sample) : sample);
    current_ = std::max(current_, magnitude);
    if (++in_current_ == block_) close_block();
  }
  total_ += samples.size();
}

void WaveformPeaks::close_block() {
  blocks_.push_back(current_);
  current_ = 0;
  in_current_ = 0;
  if (blocks_.size() < kMaxBlocks) return;
  for (size_t i = 0; i < blocks_.size() / 2; ++i) blocks_[i] = std::max(blocks_[2 * i], blocks_[2 * i + 1]);
  blocks_.resize(blocks_.size() / 2);
  block_ *= 2;
}

std::vector<uint16_t> WaveformPeaks::peaks() const {
  std::vector<uint16_t> peaks(kWaveformBins, 0);
  // With 20,000 samples a stretch is 2, so the bins cover the first 16,000.
  const size_t stretch = std::max<size_t>(1, total_ / kWaveformBins);
  for (size_t bin = 0; bin < kWaveformBins; ++bin) {
    const size_t from = bin * stretch;
    if (from >= total_) break;
    const size_t to = std::min(from + stretch, total_);
    uint16_t peak = 0;
    for (size_t block = from / block_; block <= (to - 1) / block_; ++block) peak = std::max(peak, block_peak(block));
    peaks[bin] = peak;
  }
  return peaks;
}

}  // namespace talvane::speech
