#include "http/worker_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace talvane::http {

namespace {
// Under a full machine such a thread gets about a tenth of the share of one
// at the usual priority.
constexpr int kYieldingNiceness = 10;
}  // namespace

size_t jobs_within(std::chrono::microseconds budget, std::chrono::microseconds cost, size_t threads) {
  const auto each = budget.count() / std::max<std::chrono::microseconds::rep>(cost.count(), 1);
  return threads * static_cast<size_t>(std::max<std::chrono::microseconds::rep>(each, 1));
}

WorkerPool::WorkerPool(size_t threads, size_t capacity, std::optional<TimeBound> bound, bool yield)
    : capacity_(capacity),
      budget_(bound ? std::optional<std::chrono::microseconds>(bound->budget) : std::nullopt),
      cost_(bound ? bound->first_cost : std::chrono::microseconds(0)) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this, yield] { run(yield); });
}

WorkerPool::~WorkerPool() {
  std::deque<Job> dropped;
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

bool WorkerPool::try_push(std::function<void()> job, std::function<void()> then) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || full()) return false;
    jobs_.push_back({std::move(job), std::move(then)});
  }
  ready_.notify_one();
  return true;
}

void WorkerPool::push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back({std::move(job), {}});
  }
  ready_.notify_one();
}

void WorkerPool::push_first(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_front({std::move(job), {}});
  }
  ready_.notify_one();
}

void WorkerPool::run(bool yield) {
  // Linux gives each thread a priority of its own; a failure only leaves it as it was.
  if (yield) (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kYieldingNiceness);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++running_;
    }
    const auto begun = std::chrono::steady_clock::now();
    job.work();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
    {
      std::lock_guard lock(mutex_);
      // A job slower than the estimate is taken as the cost at once, since the
      // jobs let in meanwhile would all wait for its like; a quicker one moves
      // the estimate an eighth of the way, so that the queue grows back slowly.
      cost_ = took > cost_ ? took : cost_ + (took - cost_) / 8;
      --running_;
    }
    if (job.then) job.then();
  }
}

}  // namespace talvane::http
