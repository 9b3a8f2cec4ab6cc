#include "sessions/list_cache.h"

namespace talvane::sessions {

namespace {
// About a hundred lists of 1,000 sessions; past it, nothing more is kept
// until the next write empties it.
constexpr size_t kMaxBytes = 64 * 1024 * 1024;
}  // namespace

std::string ListCache::answer(db::Database& db, const std::string& key, const std::function<std::string()>& make) {
  const auto before = db.write_generation();
  if (before) {
    std::shared_ptr<const std::string> kept;
    {
      std::lock_guard lock(mutex_);
      if (generation_ == *before) {
        if (const auto found = answers_.find(key); found != answers_.end()) kept = found->second;
      }
    }
    // Copied outside the lock, so that readers of one list never wait for each other.
    if (kept) return *kept;
  }
  std::string made = make();
  // Kept only when no write was committed, nor under way, while it was read.
  if (before && db.write_generation() == before) {
    std::lock_guard lock(mutex_);
    if (*before > generation_) {
      answers_.clear();
      bytes_ = 0;
      generation_ = *before;
    }
    if (*before == generation_ && bytes_ + made.size() <= kMaxBytes) {
      auto& slot = answers_[key];
      if (slot) bytes_ -= slot->size();
      slot = std::make_shared<const std::string>(made);
      bytes_ += made.size();
    }
  }
  return made;
}

}  // namespace talvane::sessions
