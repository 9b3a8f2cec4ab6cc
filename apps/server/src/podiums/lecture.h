#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvane::podiums {

// The podium's microphone: 16 kHz mono, 16-bit.
inline constexpr int kMicrophoneRate = 16000;

// What the lecturer in every podium's room says, over and over.
const std::vector<std::string>& lecture_sentences();

// The lecture spoken by flite with its pauses, made once and then shared by
// every podium. The first call speaks it (about a second's work); later
// calls return at once.
class Lecture {
 public:
  static std::shared_ptr<const Lecture> get();

  // `count` samples from `from` on (the lecture loops), scaled by `gain`.
  void read(int64_t from, size_t count, float gain, int16_t* out) const;
  size_t size() const { return samples_.size(); }

  explicit Lecture(std::vector<int16_t> samples) : samples_(std::move(samples)) {}

 private:
  std::vector<int16_t> samples_;
};

}  // namespace talvane::podiums
