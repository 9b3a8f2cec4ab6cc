#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace talvane::db {

struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Text = std::optional<std::string>;

// Bytes bound as a BLOB rather than as text.
struct Blob {
  const std::string& bytes;
};

// One prepared statement in use. Values are bound by position (1-based, in
// the order given to bind_all); resetting happens when the handle goes.
class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
  ~Statement();

  Statement& bind(int index, const std::string& value);
  Statement& bind(int index, const char* value) { return bind(index, std::string(value)); }
  Statement& bind(int index, const Text& value);
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Statement& bind(int index, bool value) { return bind(index, static_cast<int64_t>(value ? 1 : 0)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::nullopt_t);
  Statement& bind(int index, const Blob& value);
  Statement& bind(int index, const std::optional<int64_t>& value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
  }

  template <typename... Values>
  Statement& bind_all(const Values&... values) {
    int index = 0;
    (bind(++index, values), ...);
    return *this;
  }

  // True while a row is ready; false once the statement is done.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  std::string text(int column) const;
  Text optional_text(int column) const;
  // The column's bytes without a copy; valid until the next step.
  std::string_view view(int column) const {
    const auto* value = sqlite3_column_text(stmt_, column);
    if (value == nullptr) return {};
    return {reinterpret_cast<const char*>(value), static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
  }
  std::optional<std::string_view> optional_view(int column) const {
    if (is_null(column)) return std::nullopt;
    return view(column);
  }
  int64_t integer(int column) const;
  std::optional<int64_t> optional_integer(int column) const;
  double real(int column) const { return sqlite3_column_double(stmt_, column); }
  bool is_null(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

// The database file, opened once per thread that uses it: every thread gets
// its own connection (and cache of prepared statements), so request handlers
// on worker threads share nothing but the file. A connection is made on a
// thread's first call and lives as long as this object.
class Database {
 public:
  explicit Database(std::string path);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // A statement from this thread's cache of prepared statements (prepared once per text).
  Statement prepare(const std::string& sql);
  // Runs fixed SQL text with no parameters (schema, transactions).
  void exec(const std::string& sql);
  // Rows changed by this thread's last statement.
  int64_t changes();
  const std::string& path() const { return path_; }

 private:
  struct Connection;
  Connection& connection();

  friend class Transaction;

  std::string path_;
  uint64_t id_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
  // Transactions of this process take turns here rather than in SQLite's
  // busy loop, which sleeps rather than waits for the lock to be let go.
  std::mutex write_mutex_;
  std::atomic<std::thread::id> writer_;  // the thread holding it
};

// BEGIN IMMEDIATE on construction; ROLLBACK unless commit() was called.
// One at a time in the process: a thread holding one must not wait for
// another thread's.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void commit();

 private:
  Database& db_;
  std::unique_lock<std::mutex> writing_;
  bool done_ = false;
};

}  // namespace talvane::db
