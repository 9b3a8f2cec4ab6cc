#pragma once
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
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
  // `turn`, for a statement of the shared write connection: the turn it was
  // handed out in (Database::Turns). Once that turn is over the statement
  // was reset already, and the connection may be another thread's.
  Statement(sqlite3* db, sqlite3_stmt* stmt, const std::atomic<uint64_t>* turns = nullptr, uint64_t turn = 0)
      : db_(db), stmt_(stmt), turns_(turns), turn_(turn) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_), turns_(other.turns_), turn_(other.turn_) {
    other.stmt_ = nullptr;
  }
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
  const std::atomic<uint64_t>* turns_;
  uint64_t turn_;
};

// The database file, opened once per thread that uses it: every thread gets
// its own connection (and cache of prepared statements), so request handlers
// on worker threads share nothing but the file. A connection is made on a
// thread's first call and lives as long as this object.
//
// Transactions all run on one more connection, the write connection, one at
// a time, and are committed in groups (see Transaction).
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

  // A number that moves on with every write this process commits, on any
  // connection: what was read while it stayed the same is still what the
  // database holds. Nothing while a commit is under way, or while this
  // thread is inside a transaction (it sees writes not yet committed).
  // Writes by other processes are not counted: the server owns its file.
  std::optional<uint64_t> write_generation() const;

  // Transactions committed so far, the commits that held them (each one
  // flush to the disk), and the transactions waiting for a turn now.
  struct Commits {
    uint64_t transactions = 0;
    uint64_t flushes = 0;
    size_t waiting = 0;
  };
  Commits commits() const;

 private:
  struct Connection;
  struct Batch;
  enum class JobEnd { Released, RolledBack, BatchLost };
  Connection& connection();
  // Ends the turn of the thread holding the write connection (see Transaction).
  void end_turn(JobEnd end, const std::string& why = {});
  void commit_batch(std::unique_lock<std::mutex>& lock);

  friend class Transaction;

  std::string path_;
  uint64_t id_;
  // The generation (high 32 bits) and the commits under way (low 32 bits).
  std::atomic<uint64_t> writes_{0};
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;

  std::unique_ptr<Connection> write_;
  // Turns on the write connection, counted: a statement handed out in a turn
  // that is over is not touched again by its handle.
  std::atomic<uint64_t> turns_{0};
  // Who has the write connection, who waits for it, and the batch open on it.
  // Transactions take turns here rather than in SQLite's busy loop, which
  // sleeps rather than waits for the lock to be let go.
  mutable std::mutex write_mutex_;
  // Apart, so that a turn handed on wakes one waiter for it, not also every
  // transaction waiting for its batch's flush.
  std::condition_variable turn_free_;
  std::condition_variable batch_done_;
  bool writing_ = false;
  bool deferring_keys_ = false;  // the holder of the turn deferred foreign keys
  size_t waiting_ = 0;
  std::shared_ptr<Batch> batch_;
  Commits counts_;
  std::atomic<std::thread::id> writer_;  // the thread holding the turn
};

// A transaction of this thread: BEGIN on construction, ROLLBACK unless
// commit() was called, and commit() returns once the writes are on disk.
//
// Transactions take turns on the write connection, each in a SAVEPOINT of a
// batch: one whose turn ends while others wait hands the open batch on, and
// the last in line commits the batch once, for them all, with one flush. A
// transaction that fails or rolls back undoes only its own writes; commit()
// of each in the batch returns when the batch's COMMIT has (or throws when
// it failed). One at a time per thread: a thread holding one must not wait
// for another thread's.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void commit();
  // Foreign keys checked at commit() rather than statement by statement, in
  // this transaction only.
  void defer_foreign_keys();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace talvane::db
