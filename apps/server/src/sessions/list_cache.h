#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "db/database.h"

namespace talvane::sessions {

// Answers of the sessions list lately made, kept only while no write has been
// committed since they were read (db::Database::write_generation): a list
// asked for again, unchanged, is copied rather than read and written again.
// Any write at all ends them, whoever's it was, so none outlives a change
// that could show in it, another user's through a shared folder included.
class ListCache {
 public:
  // The answer under `key`, which must name everything it depends on (the
  // user and every parameter); made by `make` unless one is kept.
  std::string answer(db::Database& db, const std::string& key, const std::function<std::string()>& make);

 private:
  std::mutex mutex_;
  uint64_t generation_ = 0;  // of every answer kept
  size_t bytes_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> answers_;
};

}  // namespace talvane::sessions
