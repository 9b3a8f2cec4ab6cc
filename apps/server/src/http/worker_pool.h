#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talvane::http {

// How many jobs `threads` threads can end within `budget` when each takes
// `cost`: the most a pool may hold, running and waiting, for the last one let
// in to end in time. At least one a thread, so an idle thread is never refused.
size_t jobs_within(std::chrono::microseconds budget, std::chrono::microseconds cost, size_t threads);

// A fixed number of threads taking jobs, oldest first, from a queue of bounded
// length, so that a flood of requests waits in the kernel's backlog or is
// refused rather than piling up here.
class WorkerPool {
 public:
  // Jobs held (running and waiting) follow what the threads can end within
  // `budget`, by what jobs have taken lately (`first_cost` until one has run):
  // the slowest lately, easing down as they get quicker.
  struct TimeBound {
    std::chrono::milliseconds budget;
    std::chrono::microseconds first_cost;
  };
  // At most `capacity` jobs wait, or what `bound` allows when given. Threads
  // that `yield` run at a lower priority, so that work of their kind, however
  // much there is, never slows the answers of everything else.
  WorkerPool(size_t threads, size_t capacity, std::optional<TimeBound> bound = std::nullopt, bool yield = false);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Running jobs end first; waiting ones are dropped.
  ~WorkerPool();

  // Queues the job unless the queue is full. `then` runs on the same thread
  // once the job no longer counts against the bound, so that whoever it
  // answers can come straight back and be let in.
  bool try_push(std::function<void()> job, std::function<void()> then = {});
  // Queues the job whatever waits: for work that must end what was accepted.
  void push(std::function<void()> job);
  // The same, ahead of every job waiting: the last step of accepted work,
  // which has waited its turn once already.
  void push_first(std::function<void()> job);

 private:
  void run(bool yield);
  bool full() const;

  const size_t capacity_;
  const std::optional<std::chrono::microseconds> budget_;
  std::chrono::microseconds cost_{0};  // what a job takes, by the latest ones
  std::mutex mutex_;
  std::condition_variable ready_;
  struct Job {
    std::function<void()> work;
    std::function<void()> then;
  };
  std::deque<Job> jobs_;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace talvane::http
