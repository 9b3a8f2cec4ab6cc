#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/database.h"

namespace talvane::auth {

struct UserRow {
  std::string id;
  std::string email;
  db::Text first_name;
  db::Text last_name;
  std::string full_name;
  db::Text password_hash;
  std::string role;
  std::string location;
  db::Text org_id;
  db::Text user_type;
  std::string created_at;
  std::string updated_at;

  bool is_instructor() const;
};

struct NewUser {
  std::string email;  // normalised already
  db::Text first_name;
  db::Text last_name;
  std::string full_name;
  db::Text password_hash;
  std::string location;
  db::Text org_id;
  db::Text user_type;
};

// Addresses are compared trimmed and in lower case.
std::string normalise_email(const std::string& email);

std::optional<UserRow> find_user(db::Database& db, const std::string& id);
std::optional<UserRow> find_user_by_email(db::Database& db, const std::string& normalised_email);
// Returns the new user's id.
std::string insert_user(db::Database& db, const NewUser& user);

void set_location(db::Database& db, const std::string& user_id, const std::string& location);
void set_password_hash(db::Database& db, const std::string& user_id, const std::string& hash);
// Sets the hash only while the stored one is still `old_hash`.
void replace_password_hash(db::Database& db, const std::string& user_id, const std::string& old_hash,
                           const std::string& new_hash);

// Organisations are seeded (no API call makes one): a new one, and an
// existing account put into it. False when no account has the address.
std::string insert_organisation(db::Database& db, const std::string& name);
bool join_organisation(db::Database& db, const std::string& normalised_email, const std::string& org_id,
                       const std::string& user_type);

// The `User` record as the client reads it.
nlohmann::json user_json(db::Database& db, const UserRow& user);

bool is_country_code(const std::string& code);

}  // namespace talvane::auth
