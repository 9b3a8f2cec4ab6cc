#include "db/database.h"

#include <unistd.h>

#include <atomic>

namespace talvane::db {

namespace {
[[noreturn]] void fail(sqlite3* db, const std::string& what) { throw DatabaseError(what + ": " + sqlite3_errmsg(db)); }

// The generation moves in the high half of Database::writes_; the low half
// counts commits under way.
constexpr uint64_t kGeneration = uint64_t{1} << 32;
constexpr uint64_t kUnderWay = kGeneration - 1;

// The counter of the database whose commit the current step of this thread
// began (SQLite calls the commit hook within a step, on the stepping thread).
thread_local std::atomic<uint64_t>* committing = nullptr;

// A write is about to be committed: the generation moves on before anyone
// can read it, and the commit counts as under way until the step returns.
int on_commit(void* writes) {
  committing = static_cast<std::atomic<uint64_t>*>(writes);
  committing->fetch_add(kGeneration + 1);
  return 0;
}

// After any call that may have committed: the commit, done or failed, is
// over, and what was read meanwhile is of the generation before.
void commit_over() {
  if (committing == nullptr) return;
  committing->fetch_add(kGeneration - 1);
  committing = nullptr;
}

void reset(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);  // an unfinished write statement commits here
  commit_over();
  sqlite3_clear_bindings(stmt);
}
}  // namespace

Statement::~Statement() {
  if (stmt_ == nullptr) return;
  // The turn that handed it out is over: it was reset then.
  if (turns_ != nullptr && turns_->load() != turn_) return;
  reset(stmt_);
}

Statement& Statement::bind(int index, const std::string& value) {
  if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_, "bind");
  return *this;
}

Statement& Statement::bind(int index, const Text& value) {
  return value ? bind(index, *value) : bind(index, std::nullopt);
}

Statement& Statement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

Statement& Statement::bind(int index, const Blob& value) {
  if (sqlite3_bind_blob64(stmt_, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_, "bind");
  return *this;
}

Statement& Statement::bind(int index, std::nullopt_t) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  commit_over();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "step");
}

void Statement::run() {
  while (step()) {
  }
}

std::string Statement::text(int column) const {
  // For a BLOB these are its bytes as they are.
  const auto* value = sqlite3_column_text(stmt_, column);
  if (value == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

Text Statement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::optional<int64_t> Statement::optional_integer(int column) const {
  if (is_null(column)) return std::nullopt;
  return integer(column);
}

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

namespace {

// Every open database gets its own number, so a thread's cached connection
// of a database that is gone never passes for one of a new database.
std::atomic<uint64_t> next_database_id{1};

struct ThreadConnection {
  uint64_t database_id;
  void* connection;
};
thread_local std::vector<ThreadConnection> thread_connections;

// While another connection writes, try again every 100 us for up to 5 s:
// SQLite's own timeout sleeps up to 100 ms a time, so a write queued behind
// another would wait far longer than the other takes.
int wait_briefly(void*, int tries) {
  constexpr int kTries = 50000;
  if (tries >= kTries) return 0;
  ::usleep(100);
  return 1;
}

// SQLite counts the memory it uses under one lock of the whole process,
// which every connection's every allocation takes; nothing here reads it.
void configure_sqlite() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

struct Database::Connection {
  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*> cache;
  // Of the write connection: the statements handed out in this turn.
  std::vector<sqlite3_stmt*> handed_out;

  Connection(const std::string& path, std::atomic<uint64_t>& writes) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close(db);
      throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_handler(db, wait_briefly, nullptr);
    run("PRAGMA journal_mode = WAL");
    // An answered write must outlive a power cut, not only a crash: every
    // commit reaches the disk before the answer goes out.
    run("PRAGMA synchronous = FULL");
    run("PRAGMA foreign_keys = ON");
    sqlite3_commit_hook(db, on_commit, &writes);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    for (auto& [sql, stmt] : cache) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  void run(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    commit_over();
    if (rc != SQLITE_OK) {
      const std::string message = error != nullptr ? error : "unknown error";
      sqlite3_free(error);
      throw DatabaseError(message);
    }
  }

  sqlite3_stmt* statement(const std::string& sql) {
    auto found = cache.find(sql);
    if (found == cache.end()) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                             nullptr) != SQLITE_OK)
        fail(db, "prepare \"" + sql + "\"");
      found = cache.emplace(sql, stmt).first;
    }
    return found->second;
  }
};

// The writes of the transactions whose turns ended into it, committed together.
struct Database::Batch {
  size_t members = 0;  // transactions released into it, waiting for its commit
  bool done = false;
  std::string error;  // why it was not committed
};

Database::Database(std::string path) : path_(std::move(path)), id_(next_database_id++) {
  configure_sqlite();
  write_ = std::make_unique<Connection>(path_, writes_);  // fails now, at start, when the file cannot be opened
}

Database::~Database() = default;

Database::Connection& Database::connection() {
  if (writer_.load(std::memory_order_relaxed) == std::this_thread::get_id()) return *write_;
  for (const auto& entry : thread_connections) {
    if (entry.database_id == id_) return *static_cast<Connection*>(entry.connection);
  }
  auto made = std::make_unique<Connection>(path_, writes_);
  Connection* connection = made.get();
  {
    std::lock_guard lock(mutex_);
    connections_.push_back(std::move(made));
  }
  thread_connections.push_back({id_, connection});
  return *connection;
}

Statement Database::prepare(const std::string& sql) {
  Connection& here = connection();
  sqlite3_stmt* stmt = here.statement(sql);
  if (&here != write_.get()) return Statement(here.db, stmt);
  here.handed_out.push_back(stmt);
  return Statement(here.db, stmt, &turns_, turns_.load());
}

void Database::exec(const std::string& sql) { connection().run(sql); }

int64_t Database::changes() { return sqlite3_changes64(connection().db); }

std::optional<uint64_t> Database::write_generation() const {
  if (writer_.load(std::memory_order_relaxed) == std::this_thread::get_id()) return std::nullopt;
  const uint64_t writes = writes_.load();
  if ((writes & kUnderWay) != 0) return std::nullopt;
  return writes / kGeneration;
}

Database::Commits Database::commits() const {
  std::lock_guard lock(write_mutex_);
  Commits counts = counts_;
  counts.waiting = waiting_;
  return counts;
}

namespace {
// A batch commits once this many transactions wait on it, whoever else waits
// for a turn, so that a steady stream of writes is never held back for long.
constexpr size_t kBatchLimit = 64;
}  // namespace

void Database::end_turn(JobEnd end, const std::string& why) {
  std::string lost_why = why;
  // Whatever the transaction left unfinished is reset now, by the thread
  // whose turn it is; the handles no longer touch them.
  for (sqlite3_stmt* stmt : write_->handed_out) reset(stmt);
  write_->handed_out.clear();
  ++turns_;
  // Deferred checks are per transaction in SQLite; here they stay with the
  // one that asked. Only then is the setting put back: setting it makes
  // SQLite prepare every statement of the connection again.
  if (deferring_keys_ && end != JobEnd::BatchLost) {
    try {
      write_->run("PRAGMA defer_foreign_keys = OFF");
    } catch (const DatabaseError& error) {
      end = JobEnd::BatchLost;
      lost_why = error.what();
    }
  }
  deferring_keys_ = false;

  std::unique_lock lock(write_mutex_);
  writer_ = std::thread::id();
  const std::shared_ptr<Batch> batch = batch_;
  bool ended_batch = false;
  if (batch && end == JobEnd::BatchLost) {
    // SQLite rolled the whole transaction back: every write of the batch is gone.
    batch->error = lost_why.empty() ? "the transaction was rolled back" : lost_why;
    batch->done = true;
    batch_.reset();
    ended_batch = true;
  }
  if (batch && end == JobEnd::Released) ++batch->members;
  if (batch_ && (waiting_ == 0 || batch_->members >= kBatchLimit)) {
    commit_batch(lock);
    ended_batch = true;
  }
  writing_ = false;
  // Woken with the lock let go, the next in line takes the turn at once
  // rather than wake only to wait for the lock.
  lock.unlock();
  turn_free_.notify_one();
  if (ended_batch) batch_done_.notify_all();
  if (end != JobEnd::Released) return;
  lock.lock();
  batch_done_.wait(lock, [&] { return batch->done; });
  if (!batch->error.empty()) throw DatabaseError("commit failed: " + batch->error);
}

// With the turn held and write_mutex_ locked; unlocks it while SQLite commits,
// so that transactions can queue for the next batch meanwhile.
void Database::commit_batch(std::unique_lock<std::mutex>& lock) {
  const std::shared_ptr<Batch> batch = std::move(batch_);
  lock.unlock();
  std::string error;
  try {
    write_->run(batch->members > 0 ? "COMMIT" : "ROLLBACK");
  } catch (const DatabaseError& failed) {
    error = failed.what();
    if (sqlite3_get_autocommit(write_->db) == 0) {
      try {
        write_->run("ROLLBACK");
      } catch (const DatabaseError& also) {
        error += "; rolling back: " + std::string(also.what());
      }
    }
  }
  lock.lock();
  if (batch->members > 0 && error.empty()) {
    counts_.transactions += batch->members;
    ++counts_.flushes;
  }
  batch->error = error;
  batch->done = true;
}

Transaction::Transaction(Database& db) : db_(db) {
  // A transaction within one fails, as SQLite would fail it, rather than
  // wait for itself.
  if (db_.writer_ == std::this_thread::get_id()) throw DatabaseError("cannot start a transaction within a transaction");
  {
    std::unique_lock lock(db_.write_mutex_);
    ++db_.waiting_;
    db_.turn_free_.wait(lock, [&] { return !db_.writing_; });
    --db_.waiting_;
    db_.writing_ = true;
    db_.writer_ = std::this_thread::get_id();
  }
  try {
    if (!db_.batch_) {
      db_.write_->run("BEGIN IMMEDIATE");
      db_.batch_ = std::make_shared<Database::Batch>();
    }
    db_.write_->run("SAVEPOINT job");
  } catch (const DatabaseError& error) {
    db_.end_turn(
        sqlite3_get_autocommit(db_.write_->db) != 0 ? Database::JobEnd::BatchLost : Database::JobEnd::RolledBack,
        error.what());
    throw;
  }
}

Transaction::~Transaction() {
  if (done_) return;
  std::string why;
  try {
    db_.write_->run("ROLLBACK TO job");
    db_.write_->run("RELEASE job");
  } catch (const DatabaseError& error) {
    why = error.what();
  }
  // Some errors (a full disk, an I/O error) make SQLite roll back the
  // transaction itself, the batch's other writes with it.
  const bool lost = sqlite3_get_autocommit(db_.write_->db) != 0;
  try {
    db_.end_turn(lost ? Database::JobEnd::BatchLost : Database::JobEnd::RolledBack, why);
  } catch (...) {
    // Never thrown for a transaction rolled back; nothing can be done while unwinding.
  }
}

void Transaction::defer_foreign_keys() {
  db_.deferring_keys_ = true;
  db_.write_->run("PRAGMA defer_foreign_keys = ON");
}

void Transaction::commit() {
  sqlite3* db = db_.write_->db;
  int deferred = 0;
  int highest = 0;
  // A deferred foreign key left broken would fail the whole batch's COMMIT:
  // it fails this transaction alone.
  if (sqlite3_db_status(db, SQLITE_DBSTATUS_DEFERRED_FKS, &deferred, &highest, 0) == SQLITE_OK && deferred != 0)
    throw DatabaseError("FOREIGN KEY constraint failed");
  db_.write_->run("RELEASE job");
  done_ = true;
  db_.end_turn(Database::JobEnd::Released);
}

}  // namespace talvane::db
