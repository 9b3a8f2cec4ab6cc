#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "speech/live_transcriber.h"
#include "speech/recogniser.h"

namespace talvane::speech {

// What a worker has for its connection: new events, the reason a client's
// frame was refused (the stream goes on), or why it gave up.
struct WorkerOutput {
  std::vector<LiveEvent> events;
  std::optional<std::string> refused_frame;
  std::optional<std::string> failure;
};

// The recognition of one live stream, on a thread of its own so the loop
// that answers requests never waits for the recogniser. `deliver` is called
// on that thread.
class StreamWorker {
 public:
  using Deliver = std::function<void(WorkerOutput)>;
  StreamWorker(RecogniserPool& pool, double silence_threshold_seconds, Deliver deliver);
  StreamWorker(const StreamWorker&) = delete;
  StreamWorker& operator=(const StreamWorker&) = delete;
  ~StreamWorker();

  void push(std::vector<int16_t> samples);
  // A client's text frame, read here rather than on the loop that answers
  // requests; each counts as one chunk of audio in the backlog.
  void push_frame(std::string text);
  // Audio not yet recognised is dropped and the thread ends soon.
  void stop();
  bool finished() const { return finished_; }
  // Seconds of audio waiting for the recogniser.
  double backlog_seconds() const;

 private:
  void run(RecogniserPool& pool, double silence_threshold_seconds);

  Deliver deliver_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::variant<std::vector<int16_t>, std::string>> queue_;
  size_t queued_samples_ = 0;
  bool stopping_ = false;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace talvane::speech
