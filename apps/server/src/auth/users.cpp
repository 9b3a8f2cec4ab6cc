/*
 * Reads and writes the user and organisation rows and builds the user record sent to the client.
 * Both lookups share one column list and one row reader, and skip deleted accounts. E-mail
 * addresses are matched exactly as stored, so callers pass them through normalise_email before
 * storing or looking up. user_json takes a row already read and makes one further query, for the
 * user's organisation.
 */
#include "auth/users.h"

#include "util/clock.h"
#include "util/crypto.h"
#include "util/text.h"

namespace talvane::auth {

namespace {
// read_user takes these columns by position, so a column added or moved here must be added or
// moved there too. The trailing space lets callers append their WHERE.
const char* kUserColumns =
    "SELECT id, email, first_name, last_name, full_name, password_hash, role, location, org_id, user_type, "
    "created_at, updated_at FROM users ";

// Columns read with optional_text may be NULL in the table and become empty optionals; the others
// are expected to have a value.
UserRow read_user(const db::Statement& row) {
  return UserRow{row.text(0),          row.text(1),          row.optional_text(2), row.optional_text(3),
                 row.text(4),          row.optional_text(5), row.text(6),          row.text(7),
                 row.optional_text(8), row.optional_text(9), row.text(10),         row.text(11)};
}

// Gives JSON null when the user has no organisation or its row is not found. A missing user type
// is shown as "student". The address fields, department and team have no column in the query and
// are sent as null so that the keys are present.
nlohmann::json organisation_admin(db::Database& db, const UserRow& user) {
  if (!user.org_id) return nullptr;
  auto query = db.prepare("SELECT id, name, email, country, timezone, created_at FROM organisations WHERE id = ?");
  query.bind_all(*user.org_id);
  if (!query.step()) return nullptr;
  return {{"userId", user.id},
          {"user_type", user.user_type.value_or("student")},
          {"organization",
           {{"id", query.text(0)},
            {"name", query.text(1)},
            {"email", query.text(2)},
            {"country", query.text(3)},
            {"timezone", query.text(4)},
            {"created_date", query.text(5)},
            {"address", nullptr},
            {"state", nullptr},
            {"city", nullptr},
            {"postcode", nullptr},
            {"active", 1},
            {"department", nullptr},
            {"team_id", nullptr}}},
          {"services", nlohmann::json::object()}};
}
}  // namespace

// Case and surrounding spaces do not count: " Instructor " is an instructor. A user without a type
// is not.
bool UserRow::is_instructor() const { return user_type && ascii_lower(trim(*user_type)) == "instructor"; }

std::string normalise_email(const std::string& email) { return ascii_lower(trim(email)); }

std::optional<UserRow> find_user(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kUserColumns) + "WHERE id = ? AND deleted = 0");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_user(query);
}

// The argument is compared as it is, so an address with capitals or outer spaces misses an account
// stored in normalised form.
std::optional<UserRow> find_user_by_email(db::Database& db, const std::string& normalised_email) {
  auto query = db.prepare(std::string(kUserColumns) + "WHERE email = ? AND deleted = 0");
  query.bind_all(normalised_email);
  if (!query.step()) return std::nullopt;
  return read_user(query);
}

// The address is stored as given and must be normalised already. role and deleted are not in the
// column list, so the table supplies them. One clock reading fills both times, so a new row has
// equal created_at and updated_at.
std::string insert_user(db::Database& db, const NewUser& user) {
  const std::string id = new_uuid();
  const std::string now = now_iso();
  db.prepare(
        "INSERT INTO users (id, email, first_name, last_name, full_name, password_hash, location, org_id, "
        "user_type, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(id, user.email, user.first_name, user.last_name, user.full_name, user.password_hash, user.location,
                user.org_id, user.user_type, now, now)
      .run();
  return id;
}

void set_location(db::Database& db, const std::string& user_id, const std::string& location) {
  db.prepare("UPDATE users SET location = ?, updated_at = ? WHERE id = ?").bind_all(location, now_iso(), user_id).run();
}

// Overwrites whatever hash is stored, and changes nothing, without an error, when the id is
// unknown.
void set_password_hash(db::Database& db, const std::string& user_id, const std::string& hash) {
  db.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?")
      .bind_all(hash, now_iso(), user_id)
      .run();
}

// The old hash in the WHERE makes this a compare-and-set: if the password was changed after the
// caller read old_hash, no row matches and the newer hash stays. A NULL hash never matches either.
void replace_password_hash(db::Database& db, const std::string& user_id, const std::string& old_hash,
                           const std::string& new_hash) {
  db.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ? AND password_hash = ?")
      .bind_all(new_hash, now_iso(), user_id, old_hash)
      .run();
}

// Only the name varies; the contact address, country and time zone are the same for each
// organisation made here.
std::string insert_organisation(db::Database& db, const std::string& name) {
  const std::string id = new_uuid();
  db.prepare("INSERT INTO organisations (id, name, email, country, timezone, created_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(id, name, std::string("admin@") + "example.org", std::string("GB"), std::string("UTC"), now_iso())
      .run();
  return id;
}

// Replaces any organisation and user type the account already had. The result comes from the
// number of rows matched by the address.
bool join_organisation(db::Database& db, const std::string& normalised_email, const std::string& org_id,
                       const std::string& user_type) {
  db.prepare("UPDATE users SET org_id = ?, user_type = ? WHERE email = ?")
      .bind_all(org_id, user_type, normalised_email)
      .run();
  return db.changes() > 0;
}

// The deletion fields are constants, which fits rows from find_user and find_user_by_email, as
// these return only accounts that are not deleted. The three meta entries with times repeat the
// same two values from the row.
nlohmann::json user_json(db::Database& db, const UserRow& user) {
  // Both branches are wrapped in json because the conditional operator needs one common type; an
  // empty value becomes null rather than a missing key.
  auto optional = [](const db::Text& value) { return value ? nlohmann::json(*value) : nlohmann::json(nullptr); };
  return {
      {"id", user.id},
      {"email", user.email},
      {"name",
       {{"firstName", optional(user.first_name)},
        {"lastName", optional(user.last_name)},
        {"fullName", user.full_name}}},
      {"role", user.role},
      {"meta",
       {{"fenwyre", {{"createdAt", user.created_at}, {"updatedAt", user.updated_at}, {"isDeleted", false}}},
        {"orrisfieldAccount", {{"createdAt", user.created_at}, {"updatedAt", user.updated_at}, {"deletedAt", nullptr}}},
        {"qv", {{"createdAt", user.created_at}, {"updatedAt", user.updated_at}}},
        {"orrisfieldAdmin", organisation_admin(db, user)}}},
      {"deleted", false},
      {"location", user.location}};
}

// The match is exact and case-sensitive: "GB" passes, "gb" does not. "OTHER" is accepted alongside
// the three codes.
bool is_country_code(const std::string& code) {
  return code == "CA" || code == "GB" || code == "US" || code == "OTHER";
}

}  // namespace talvane::auth
