/*
 * Reads members of one organisation from the users table as JSON records, either one by id or a
 * page by text. Both queries are put together from the same column list and the same population
 * condition, so they agree on who may be seen.
 */
#include "people/people_store.h"

namespace talvane::people {

namespace {

// person_json() reads these columns by position, so their order must match its indexes.
const char* kPersonColumns = "SELECT id, COALESCE(first_name, ''), COALESCE(last_name, ''), email FROM users ";
// Takes ?1 to ?3, so each query numbers its own parameters from ?4. The last test compares the
// flag with the outcome of the role check, which lets one condition serve instructors and everyone
// else; a missing user_type counts as not an instructor.
const char* kPopulation =
    "org_id = ?1 AND id <> ?2 AND deleted = 0 AND ?3 = (lower(trim(COALESCE(user_type, ''))) = 'instructor') ";

nlohmann::json person_json(const db::Statement& row) {
  return {{"userId", row.text(0)}, {"firstName", row.text(1)}, {"lastName", row.text(2)}, {"email", row.text(3)}};
}

}  // namespace

std::optional<nlohmann::json> person_in(db::Database& db, const Population& population, const std::string& id) {
  auto query = db.prepare(std::string(kPersonColumns) + "WHERE " + kPopulation + "AND id = ?4");
  query.bind_all(population.org_id, population.caller_id, population.instructors, id);
  if (!query.step()) return std::nullopt;
  return person_json(query);
}

PeoplePage search_people(db::Database& db, const Population& population, const std::string& text, int64_t offset,
                         int64_t page_size) {
  auto query = db.prepare(
      std::string(kPersonColumns) + "WHERE " + kPopulation +
      "AND (?4 = '' OR instr(lower(COALESCE(first_name, '') || ' ' || COALESCE(last_name, '') || ' ' || email), "
      "lower(?4)) > 0) ORDER BY lower(COALESCE(last_name, '')), lower(COALESCE(first_name, '')), email, id "
      "LIMIT ?5 OFFSET ?6");
  // One row more than the page is asked for; its arrival sets `more` and it is not returned.
  query.bind_all(population.org_id, population.caller_id, population.instructors, text, page_size + 1, offset);
  PeoplePage page;
  while (query.step()) {
    if (static_cast<int64_t>(page.people.size()) == page_size) {
      page.more = true;
      break;
    }
    page.people.push_back(person_json(query));
  }
  return page;
}

}  // namespace talvane::people
