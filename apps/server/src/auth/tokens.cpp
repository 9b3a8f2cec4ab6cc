#include "auth/tokens.h"

#include "util/clock.h"
#include "util/crypto.h"

namespace talvane::auth {

nlohmann::json TokenPair::to_json() const {
  return {{"accessToken", access_token},
          {"accessTokenExpiresAt", iso_from_ms(access_expires_ms)},
          {"refreshToken", refresh_token},
          {"refreshTokenExpiresAt", iso_from_ms(refresh_expires_ms)},
          {"tokenType", "bearer"}};
}

namespace {

std::string store_token(db::Database& db, const std::string& user_id, const char* kind, const std::string& family,
                        int64_t expires_ms) {
  std::string token = new_secret_token();
  db.prepare(
        "INSERT INTO auth_tokens (token_hash, user_id, kind, family_id, expires_at, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(token_digest(token), user_id, std::string(kind), family, expires_ms, now_ms())
      .run();
  return token;
}

TokenPair issue_in_family(db::Database& db, const Options& options, const std::string& user_id,
                          const std::string& family) {
  const int64_t now = now_ms();
  TokenPair pair;
  pair.access_expires_ms = now + options.access_token_ttl_seconds * 1000;
  pair.refresh_expires_ms = now + options.refresh_token_ttl_seconds * 1000;
  pair.access_token = store_token(db, user_id, "access", family, pair.access_expires_ms);
  pair.refresh_token = store_token(db, user_id, "refresh", family, pair.refresh_expires_ms);
  return pair;
}

}  // namespace

TokenPair issue_sign_in(db::Database& db, const Options& options, const std::string& user_id) {
  db::Transaction transaction(db);
  TokenPair pair = issue_in_family(db, options, user_id, new_uuid());
  transaction.commit();
  return pair;
}

std::optional<http::Caller> authenticate_access(db::Database& db, const std::string& token, bool allow_revoked) {
  const std::string digest = token_digest(token);
  auto query = db.prepare(
      "SELECT t.user_id, t.family_id, t.expires_at, t.revoked_at FROM auth_tokens t "
      "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ? AND t.kind = 'access' AND u.deleted = 0");
  query.bind_all(digest);
  if (!query.step()) return std::nullopt;
  if (query.integer(2) <= now_ms()) return std::nullopt;
  if (!query.is_null(3) && !allow_revoked) return std::nullopt;
  return http::Caller{query.text(0), query.text(1), digest};
}

std::optional<TokenPair> rotate_refresh(db::Database& db, const Options& options, const std::string& refresh_token) {
  db::Transaction transaction(db);
  const std::string digest = token_digest(refresh_token);
  std::string user_id, family;
  {
    auto query = db.prepare(
        "SELECT t.user_id, t.family_id FROM auth_tokens t JOIN users u ON u.id = t.user_id "
        "WHERE t.token_hash = ? AND t.kind = 'refresh' AND t.revoked_at IS NULL AND t.rotated_at IS NULL "
        "AND t.expires_at > ? AND u.deleted = 0");
    query.bind_all(digest, now_ms());
    if (!query.step()) return std::nullopt;
    user_id = query.text(0);
    family = query.text(1);
  }
  db.prepare("UPDATE auth_tokens SET rotated_at = ? WHERE token_hash = ?").bind_all(now_ms(), digest).run();
  TokenPair pair = issue_in_family(db, options, user_id, family);
  transaction.commit();
  return pair;
}

bool revoke_token(db::Database& db, const std::string& user_id, const std::string& token) {
  db.prepare("UPDATE auth_tokens SET revoked_at = COALESCE(revoked_at, ?) WHERE token_hash = ? AND user_id = ?")
      .bind_all(now_ms(), token_digest(token), user_id)
      .run();
  return db.changes() > 0;
}

void revoke_other_sign_ins(db::Database& db, const std::string& user_id, const std::string& keep_family) {
  db.prepare("UPDATE auth_tokens SET revoked_at = ? WHERE user_id = ? AND family_id <> ? AND revoked_at IS NULL")
      .bind_all(now_ms(), user_id, keep_family)
      .run();
}

std::string create_sign_in_key(db::Database& db, const std::string& user_id, const std::string& purpose,
                               int64_t ttl_seconds) {
  std::string key = new_secret_token();
  db.prepare("INSERT INTO sign_in_keys (key_hash, user_id, purpose, expires_at) VALUES (?, ?, ?, ?)")
      .bind_all(token_digest(key), user_id, purpose, now_ms() + ttl_seconds * 1000)
      .run();
  return key;
}

std::optional<std::string> consume_sign_in_key(db::Database& db, const std::string& key) {
  db::Transaction transaction(db);
  const std::string digest = token_digest(key);
  std::optional<std::string> user_id;
  {
    auto query = db.prepare(
        "SELECT k.user_id FROM sign_in_keys k JOIN users u ON u.id = k.user_id "
        "WHERE k.key_hash = ? AND k.used_at IS NULL AND k.expires_at > ? AND u.deleted = 0");
    query.bind_all(digest, now_ms());
    if (query.step()) user_id = query.text(0);
  }
  db.prepare("UPDATE sign_in_keys SET used_at = COALESCE(used_at, ?) WHERE key_hash = ?")
      .bind_all(now_ms(), digest)
      .run();
  transaction.commit();
  return user_id;
}

}  // namespace talvane::auth
