/*
 * Issues and redeems one-time conversation tokens: the table keeps a digest with an expiry and a
 * use mark, while the plain token goes back to the caller.
 */
#include "agent/agent_tokens.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::agent {

std::string create_agent_token(db::Database& db, const std::string& user_id, const std::string& session_id) {
  const int64_t now = now_ms();
  // Spent and expired tokens are of no further use; they go as new ones come.
  db.prepare("DELETE FROM agent_tokens WHERE expires_at <= ?").bind_all(now).run();
  std::string token = new_secret_token();
  // Expiry is in milliseconds: 60 seconds adds 60,000 to now.
  db.prepare("INSERT INTO agent_tokens (token_hash, user_id, session_id, expires_at) VALUES (?, ?, ?, ?)")
      .bind_all(token_digest(token), user_id, session_id, now + kAgentTokenSeconds * 1000)
      .run();
  return token;
}

std::optional<TokenHolder> consume_agent_token(db::Database& db, const std::string& token) {
  const std::string digest = token_digest(token);
  const int64_t now = now_ms();
  db::Transaction transaction(db);
  std::optional<TokenHolder> holder;
  {
    // The inner scope destroys the SELECT statement before the update and the commit.
    auto query = db.prepare(
        "SELECT t.user_id, t.session_id FROM agent_tokens t JOIN users u ON u.id = t.user_id "
        "WHERE t.token_hash = ? AND t.used_at IS NULL AND t.expires_at > ? AND u.deleted = 0");
    query.bind_all(digest, now);
    if (query.step()) holder = TokenHolder{query.text(0), query.text(1)};
  }
  // This runs even when the lookup found no holder; COALESCE keeps the first use time on later
  // attempts.
  db.prepare("UPDATE agent_tokens SET used_at = COALESCE(used_at, ?) WHERE token_hash = ?").bind_all(now, digest).run();
  transaction.commit();
  return holder;
}

}  // namespace talvane::agent
