#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace talvane::http {

// A fixed number of threads taking jobs, oldest first, from a queue of bounded
// length, so that a flood of requests waits in the kernel's backlog or is
// refused rather than piling up here.
class WorkerPool {
 public:
  WorkerPool(size_t threads, size_t capacity);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Running jobs end first; waiting ones are dropped.
  ~WorkerPool();

  // Queues the job unless `capacity` jobs wait already.
  bool try_push(std::function<void()> job);
  // Queues the job whatever waits: for work that must end what was accepted.
  void push(std::function<void()> job);

 private:
  void run();

  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace talvane::http
