#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/recogniser.h"

namespace talvane::transcription {

// The threads that recognise segments of recordings, one per core by
// default; each task borrows a decoder for its run.
class RecognitionPool {
 public:
  struct Task {
    std::function<void(speech::Recogniser&)> run;
    std::function<void(const std::string& error)> fail;  // when run throws, or no decoder loads
  };

  RecognitionPool(speech::RecogniserPool& recognisers, size_t threads);
  RecognitionPool(const RecognitionPool&) = delete;
  RecognitionPool& operator=(const RecognitionPool&) = delete;
  // Tasks not yet started are dropped; running ones finish.
  ~RecognitionPool();

  // Waits while twice as many tasks as threads are queued, so a long
  // recording is not held in memory all at once.
  void submit(Task task);
  size_t threads() const { return threads_.size(); }

 private:
  void run();

  speech::RecogniserPool& recognisers_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable room_ready_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Threads for this machine: one per core.
size_t default_recognition_threads();

}  // namespace talvane::transcription
