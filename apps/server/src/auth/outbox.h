#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "config/options.h"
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
// kept there only when the test controls, their one reader, are on;
// otherwise the table, like the log, holds the redacted link. With
// --write-mail each message is also written, link and all, as a file in the
// mail folder (the user's alone), so that whoever runs the server can open it.
void queue_email(db::Database& db, const Options& options, const Email& email);

// The link with the value of its "token" parameter replaced by "[redacted]".
std::string redact_link(const std::string& link);

// Every queued message in full, oldest first (test controls only).
nlohmann::json outbox_json(db::Database& db);

// "talvane://auth/magic?token=<key>"
std::string sign_in_link(const std::string& key);

// Makes the mail folder (or tightens an existing one) to the owner alone.
void prepare_mail_folder(const Options& options);

// Deletes messages older than any link they can carry.
void purge_old_email(db::Database& db, const Options& options);

// How long an invitation's link works.
inline constexpr int64_t kInvitationLinkTtlSeconds = 7 * 24 * 60 * 60;

}  // namespace talvane::auth
