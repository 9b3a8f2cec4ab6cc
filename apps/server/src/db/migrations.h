#pragma once
#include <string>
#include <vector>

#include "db/database.h"

namespace talvane::db {

struct Migration {
  int version;
  const char* name;
  const char* sql;
};

// Every migration file, built into the binary in version order.
const std::vector<Migration>& embedded_migrations();

// Applies, in version order, each migration the database has not recorded,
// each in its own transaction. Returns how many ran.
int apply_migrations(Database& db, const std::vector<Migration>& migrations);

// The tables that hold data (everything but the migration record), for resets.
std::vector<std::string> data_tables(Database& db);

// Deletes every row of every data table; the schema stays.
void delete_all_rows(Database& db);

}  // namespace talvane::db
