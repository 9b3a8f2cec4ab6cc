#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "db/database.h"

namespace talvane::auth {

struct Email {
  std::string recipient;
  std::string kind;  // "magic-link", "password-reset", "invitation"
  std::string subject;
  std::string text_before_link;
  std::string link;  // holds a sign-in secret
};

// No mail is sent: messages wait in the outbox table. Their secret links are
// kept only when the test controls, their one reader, are on; otherwise the
// table, like the log, holds the redacted link.
void queue_email(db::Database& db, bool keep_secrets, const Email& email);

// The link with the value of its "token" parameter replaced by "[redacted]".
std::string redact_link(const std::string& link);

// Every queued message in full, oldest first (test controls only).
nlohmann::json outbox_json(db::Database& db);

// "talvane://auth/magic?token=<key>"
std::string sign_in_link(const std::string& key);

}  // namespace talvane::auth
