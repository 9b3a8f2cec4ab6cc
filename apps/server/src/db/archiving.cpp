#include "db/archiving.h"

#include "util/clock.h"

namespace talvane::db {

void set_archived(Database& db, Archivable what, const std::string& id, bool archived) {
  // The table comes from a fixed choice, never from a request.
  const char* sql =
      what == Archivable::Session
          ? "UPDATE sessions SET archived_at = CASE WHEN ?1 THEN COALESCE(archived_at, ?2) END, updated_at = ?2 "
            "WHERE id = ?3"
          : "UPDATE folders SET archived_at = CASE WHEN ?1 THEN COALESCE(archived_at, ?2) END, updated_at = ?2 "
            "WHERE id = ?3";
  db.prepare(sql).bind_all(archived, now_iso(), id).run();
}

}  // namespace talvane::db
