#include "http/worker_pool.h"

#include <algorithm>

namespace talvane::http {

size_t jobs_within(std::chrono::microseconds budget, std::chrono::microseconds cost, size_t threads) {
  const auto each = budget.count() / std::max<std::chrono::microseconds::rep>(cost.count(), 1);
  return threads * static_cast<size_t>(std::max<std::chrono::microseconds::rep>(each, 1));
}

WorkerPool::WorkerPool(size_t threads, size_t capacity, std::optional<TimeBound> bound)
    : capacity_(capacity),
      budget_(bound ? std::optional<std::chrono::microseconds>(bound->budget) : std::nullopt),
      cost_(bound ? bound->first_cost : std::chrono::microseconds(0)) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

bool WorkerPool::full() const {
  if (!budget_) return jobs_.size() >= capacity_;
  return jobs_.size() + running_ >= jobs_within(*budget_, cost_, threads_.size());
}

bool WorkerPool::try_push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || full()) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void WorkerPool::push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void WorkerPool::push_first(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_front(std::move(job));
  }
  ready_.notify_one();
}

void WorkerPool::run() {
  std::optional<std::chrono::microseconds> took;
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      // A job's time moves the mean an eighth of the way, so a machine that
      // grows busy shortens the queue within a few jobs.
      if (took) {
        cost_ += (*took - cost_) / 8;
        --running_;
      }
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++running_;
    }
    const auto begun = std::chrono::steady_clock::now();
    job();
    took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
  }
}

}  // namespace talvane::http
