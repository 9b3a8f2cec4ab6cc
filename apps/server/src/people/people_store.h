#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace talvane::people {

// Whom a search covers: the other members of an organisation who are
// instructors (collaborators), or who are not (students).
struct Population {
  std::string org_id;
  std::string caller_id;  // left out
  bool instructors = false;
};

// A `Student` record ({userId, firstName, lastName, email}) of one person
// of the population, when there is one with that id.
std::optional<nlohmann::json> person_in(db::Database& db, const Population& population, const std::string& id);

struct PeoplePage {
  std::vector<nlohmann::json> people;  // `Student` records, by last name, first name, address
  bool more = false;                   // people beyond this page
};

// People whose names or address hold `text` (any case; everyone when empty),
// from `offset` on.
PeoplePage search_people(db::Database& db, const Population& population, const std::string& text, int64_t offset,
                         int64_t page_size);

}  // namespace talvane::people
