#pragma once
// Plays one sine per channel into the server's "test" sink until destroyed.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace talvane::screen_capture::testing {

class SinePlayer {
 public:
  SinePlayer(unsigned rate, std::vector<double> frequencies, float amplitude);
  ~SinePlayer();
  SinePlayer(const SinePlayer&) = delete;
  SinePlayer& operator=(const SinePlayer&) = delete;

  // Blocks until the server has taken more than its buffer, i.e. it plays;
  // false (with failure()) when playback could not be set up.
  bool wait_until_playing();
  // Blocks until the server has taken `seconds` more of the sine, at its own pace.
  bool wait_for_more(double seconds);
  const std::string& failure() const { return failure_; }

 private:
  void play();

  unsigned rate_;
  std::vector<double> frequencies_;
  float amplitude_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> failed_{false};
  std::atomic<uint64_t> frames_written_{0};
  std::string failure_;
  std::thread thread_;
};

}  // namespace talvane::screen_capture::testing
