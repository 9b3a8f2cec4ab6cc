#pragma once
#include <string>

#include "db/database.h"

namespace talvane::db {

// The records that can be archived and brought back.
enum class Archivable { Session, Folder };

// Archives (keeping the first archiving time) or restores one record, and
// marks it updated.
void set_archived(Database& db, Archivable what, const std::string& id, bool archived);

}  // namespace talvane::db
