/*
 * Runs queued tasks on a fixed set of threads, with one mutex over the queue and the stop flag.
 * Submitters wait for room and workers for work, each on a condition variable of its own.
 */
#include "transcription/recognition_pool.h"

#include <algorithm>

namespace talvane::transcription {

// hardware_concurrency may return 0 when the count is unknown.
size_t default_recognition_threads() { return std::max<size_t>(1, std::thread::hardware_concurrency()); }

RecognitionPool::RecognitionPool(speech::RecogniserPool& recognisers, size_t threads) : recognisers_(recognisers) {
  for (size_t i = 0; i < std::max<size_t>(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

RecognitionPool::~RecognitionPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  work_ready_.notify_all();
  room_ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void RecognitionPool::submit(Task task) {
  std::unique_lock lock(mutex_);
  // With 4 threads a caller waits once 8 tasks are queued; running tasks do not count.
  room_ready_.wait(lock, [this] { return stopping_ || tasks_.size() < 2 * threads_.size(); });
  if (stopping_) return;
  tasks_.push_back(std::move(task));
  work_ready_.notify_one();
}

void RecognitionPool::run() {
  while (true) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      work_ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    room_ready_.notify_one();
    try {
      // Taken inside the try, so a failure to get a recogniser also reaches the task's `fail`.
      auto recogniser = recognisers_.take();
      task.run(*recogniser);
    } catch (const std::exception& error) {
      task.fail(error.what());
    }
  }
}

}  // namespace talvane::transcription
