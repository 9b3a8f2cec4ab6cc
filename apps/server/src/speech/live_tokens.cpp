/*
 * Issues one-use tokens for live captions and redeems them. The table stores only a digest of each
 * token, so redeeming computes the digest again to find the row, and the lookup and the marking as
 * used share one transaction.
 */
#include "speech/live_tokens.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::speech {

std::string create_live_token(db::Database& db, const std::string& user_id) {
  const int64_t now = now_ms();
  // Spent and expired tokens are of no further use; they go as new ones come.
  db.prepare("DELETE FROM live_caption_tokens WHERE expires_at <= ?").bind_all(now).run();
  std::string token = new_secret_token();
  db.prepare("INSERT INTO live_caption_tokens (token_hash, user_id, expires_at) VALUES (?, ?, ?)")
      .bind_all(token_digest(token), user_id, now + kLiveTokenSeconds * 1000)
      .run();
  return token;
}

std::optional<std::string> consume_live_token(db::Database& db, const std::string& token) {
  const std::string digest = token_digest(token);
  const int64_t now = now_ms();
  db::Transaction transaction(db);
  std::optional<std::string> user_id;
  {
    // The inner block ends this statement before the update and the commit run.
    auto query = db.prepare(
        "SELECT t.user_id FROM live_caption_tokens t JOIN users u ON u.id = t.user_id "
        "WHERE t.token_hash = ? AND t.used_at IS NULL AND t.expires_at > ? AND u.deleted = 0");
    query.bind_all(digest, now);
    if (query.step()) user_id = query.text(0);
  }
  // Runs even when the query found no user. COALESCE keeps the first time of use, and an unknown
  // digest matches no row.
  db.prepare("UPDATE live_caption_tokens SET used_at = COALESCE(used_at, ?) WHERE token_hash = ?")
      .bind_all(now, digest)
      .run();
  transaction.commit();
  return user_id;
}

namespace {

http::Response live_token(AppContext& ctx, http::Request& request) {
  return http::ok({{"token", create_live_token(ctx.db, request.who().user_id)}});
}

}  // namespace

void add_live_token_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/tokens/live-captioning", http::Access::SignedIn, with_context(ctx, live_token));
}

}  // namespace talvane::speech
