#include "db/migrations.h"

#include <set>

#include "util/clock.h"

namespace talvane::db {

int apply_migrations(Database& db, const std::vector<Migration>& migrations) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
      "applied_at TEXT NOT NULL)");
  // Every migration not yet recorded runs, not only those above the highest:
  // numbers are handed out ahead, so one may land after a higher one.
  std::set<int64_t> recorded;
  {
    auto query = db.prepare("SELECT version FROM schema_migrations");
    while (query.step()) recorded.insert(query.integer(0));
  }
  int applied = 0;
  for (const auto& migration : migrations) {
    if (recorded.count(migration.version) != 0) continue;
    Transaction transaction(db);
    try {
      db.exec(migration.sql);
    } catch (const DatabaseError& error) {
      throw DatabaseError(std::string("migration ") + migration.name + " failed: " + error.what());
    }
    db.prepare("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)")
        .bind_all(migration.version, std::string(migration.name), now_iso())
        .run();
    transaction.commit();
    ++applied;
  }
  return applied;
}

std::vector<std::string> data_tables(Database& db) {
  std::vector<std::string> tables;
  auto query = db.prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
      "AND name <> 'schema_migrations'");
  while (query.step()) tables.push_back(query.text(0));
  return tables;
}

void delete_all_rows(Database& db) {
  const auto tables = data_tables(db);
  Transaction transaction(db);
  transaction.defer_foreign_keys();
  // Table names come from the schema itself, never from a request.
  for (const auto& table : tables) db.exec("DELETE FROM \"" + table + "\"");
  transaction.commit();
}

}  // namespace talvane::db
