#include "db/database.h"

#include <unistd.h>

#include <atomic>

namespace talvane::db {

namespace {
[[noreturn]] void fail(sqlite3* db, const std::string& what) { throw DatabaseError(what + ": " + sqlite3_errmsg(db)); }
}  // namespace

Statement::~Statement() {
  if (stmt_ != nullptr) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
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

  explicit Connection(const std::string& path) {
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
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    for (auto& [sql, stmt] : cache) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  void run(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error != nullptr ? error : "unknown error";
      sqlite3_free(error);
      throw DatabaseError(message);
    }
  }
};

Database::Database(std::string path) : path_(std::move(path)), id_(next_database_id++) {
  configure_sqlite();
  connection();  // fails now, at start, when the file cannot be opened
}

Database::~Database() = default;

Database::Connection& Database::connection() {
  for (const auto& entry : thread_connections) {
    if (entry.database_id == id_) return *static_cast<Connection*>(entry.connection);
  }
  auto made = std::make_unique<Connection>(path_);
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
  auto found = here.cache.find(sql);
  if (found == here.cache.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(here.db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK)
      fail(here.db, "prepare \"" + sql + "\"");
    found = here.cache.emplace(sql, stmt).first;
  }
  return Statement(here.db, found->second);
}

void Database::exec(const std::string& sql) { connection().run(sql); }

int64_t Database::changes() { return sqlite3_changes64(connection().db); }

Transaction::Transaction(Database& db) : db_(db) {
  // A transaction within one fails, as SQLite would fail it, rather than
  // wait for itself.
  if (db_.writer_ == std::this_thread::get_id()) throw DatabaseError("cannot start a transaction within a transaction");
  writing_ = std::unique_lock(db_.write_mutex_);
  db_.writer_ = std::this_thread::get_id();
  try {
    db_.exec("BEGIN IMMEDIATE");
  } catch (...) {
    db_.writer_ = std::thread::id();
    throw;
  }
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      db_.exec("ROLLBACK");
    } catch (...) {
      // Nothing more can be done while unwinding; the caller's error wins.
    }
    db_.writer_ = std::thread::id();
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  done_ = true;
  db_.writer_ = std::thread::id();
  writing_.unlock();
}

}  // namespace talvane::db
