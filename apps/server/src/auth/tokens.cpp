/*
 * Issues, checks, swaps and revokes the bearer tokens of a sign-in. A sign-in is one sign_ins row
 * plus the tokens that share its family id: issue_sign_in makes the first pair and rotate_refresh
 * adds later ones, both through issue_in_family. Token rows hold digests, so a lookup digests what
 * the caller sent and matches token_hash; a swapped pair is also kept, sealed under the refresh
 * token it replaced. Single-use keys follow the same digest scheme in their own table. The checks
 * compare expiry times themselves, so they do not depend on when purge_expired_tokens last ran.
 */
#include "auth/tokens.h"

#include <algorithm>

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

// The sealed form keeps the expiry times as numbers.
std::string pair_text(const TokenPair& pair) {
  // TokenPair::from_json reads these same four keys, so the two change together; pairs already
  // sealed in the table still have to open during their grace.
  return nlohmann::json{{"a", pair.access_token},
                        {"ae", pair.access_expires_ms},
                        {"r", pair.refresh_token},
                        {"re", pair.refresh_expires_ms}}
      .dump();
}

}  // namespace

// Reads the form pair_text writes, not the one to_json gives to clients. Parsing is told not to
// throw: malformed text yields a discarded value, which is not an object, and so ends as nullopt.
std::optional<TokenPair> TokenPair::from_json(const std::string& text) {
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("a") || !parsed.contains("r")) return std::nullopt;
  return TokenPair{parsed["a"].get<std::string>(), parsed["ae"].get<int64_t>(), parsed["r"].get<std::string>(),
                   parsed["re"].get<int64_t>()};
}

namespace {

// Returns the plain token, which cannot be read back from the row. The kind must be "access" or
// "refresh", the values the lookups filter on.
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

// A new pair in the family, neither token outliving `ends_ms`.
TokenPair issue_in_family(db::Database& db, const Options& options, const std::string& user_id,
                          const std::string& family, int64_t ends_ms) {
  const int64_t now = now_ms();
  TokenPair pair;
  // Lifetimes are in seconds and times in milliseconds, hence the 1000. With a 3600-second access
  // lifetime and 600 seconds of the sign-in left, the token ends at now + 600000, not now +
  // 3600000.
  pair.access_expires_ms = std::min(now + options.access_token_ttl_seconds * 1000, ends_ms);
  pair.refresh_expires_ms = std::min(now + options.refresh_token_ttl_seconds * 1000, ends_ms);
  pair.access_token = store_token(db, user_id, "access", family, pair.access_expires_ms);
  pair.refresh_token = store_token(db, user_id, "refresh", family, pair.refresh_expires_ms);
  return pair;
}

// Takes a token of either kind and does not look at the user; rotate_refresh has already ruled out
// deleted users when it calls this.
bool is_live(db::Database& db, const std::string& token) {
  auto query = db.prepare("SELECT 1 FROM auth_tokens WHERE token_hash = ? AND revoked_at IS NULL AND expires_at > ?");
  query.bind_all(token_digest(token), now_ms());
  return query.step();
}

}  // namespace

TokenPair issue_sign_in(db::Database& db, const Options& options, const std::string& user_id, SignInKind kind) {
  const int64_t now = now_ms();
  const std::string family = new_uuid();
  db::Transaction transaction(db);
  // An ordinary sign-in stores NULL, which `reset_until > ?` never matches, so may_reset_password
  // refuses it. A reset sign-in stores now + 900000.
  const std::optional<int64_t> reset_until = kind == SignInKind::PasswordReset
                                                 ? std::optional<int64_t>(now + kPasswordResetWindowSeconds * 1000)
                                                 : std::nullopt;
  db.prepare("INSERT INTO sign_ins (family_id, user_id, started_at, reset_until) VALUES (?, ?, ?, ?)")
      .bind_all(family, user_id, now, reset_until)
      .run();
  // The limit is the start time plus the maximum age. rotate_refresh works out the same moment
  // from started_at, so both must use the same formula.
  TokenPair pair = issue_in_family(db, options, user_id, family, now + options.sign_in_max_age_seconds * 1000);
  transaction.commit();
  return pair;
}

// The kind test keeps a refresh token from passing as an access token. allow_revoked lifts only
// the revocation test: an expired token or a deleted user still gives nullopt. The caller carries
// the family id, which the password-reset functions and revoke_other_sign_ins take.
std::optional<http::Caller> authenticate_access(db::Database& db, const std::string& token, bool allow_revoked) {
  const std::string digest = token_digest(token);
  auto query = db.prepare(
      "SELECT t.user_id, t.family_id, t.expires_at, t.revoked_at FROM auth_tokens t "
      "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ? AND t.kind = 'access' AND u.deleted = 0");
  query.bind_all(digest);
  if (!query.step()) return std::nullopt;
  // A token is already expired in the millisecond of its expiry time, as in the `expires_at > ?`
  // of the other queries.
  if (query.integer(2) <= now_ms()) return std::nullopt;
  if (!query.is_null(3) && !allow_revoked) return std::nullopt;
  return http::Caller{query.text(0), query.text(1), digest};
}

std::optional<TokenPair> rotate_refresh(db::Database& db, const Options& options, const std::string& refresh_token) {
  const int64_t now = now_ms();
  db::Transaction transaction(db);
  const std::string digest = token_digest(refresh_token);
  std::string user_id, family;
  std::optional<int64_t> rotated_at, started_at;
  std::optional<std::string> successor;
  {
    // The left join still finds a token whose family has no sign_ins row; started_at is then
    // empty. A spent token is found too, since rotated_at is read here and judged below.
    auto query = db.prepare(
        "SELECT t.user_id, t.family_id, t.rotated_at, t.successor, s.started_at FROM auth_tokens t "
        "JOIN users u ON u.id = t.user_id LEFT JOIN sign_ins s ON s.family_id = t.family_id "
        "WHERE t.token_hash = ? AND t.kind = 'refresh' AND t.revoked_at IS NULL AND t.expires_at > ? "
        "AND u.deleted = 0");
    query.bind_all(digest, now);
    if (!query.step()) return std::nullopt;
    user_id = query.text(0);
    family = query.text(1);
    rotated_at = query.optional_integer(2);
    successor = query.optional_text(3);
    started_at = query.optional_integer(4);
  }
  if (rotated_at) {
    // Spent; within the grace its holder gets the pair it was swapped for,
    // as long as that pair is still good.
    if (!successor || now - *rotated_at >= options.refresh_grace_seconds * 1000) return std::nullopt;
    // Opening needs the plain refresh token, and the row has only its digest. Both tokens of the
    // opened pair must still be live, so a pair revoked since the swap is not handed out again.
    const auto opened = open_with_token(refresh_token, *successor);
    const auto pair = opened ? TokenPair::from_json(*opened) : std::nullopt;
    if (!pair || !is_live(db, pair->refresh_token) || !is_live(db, pair->access_token)) return std::nullopt;
    return pair;
  }
  // Counted from the start of the sign-in, so repeated swaps do not extend it. Without a recorded
  // start the age counts from now.
  const int64_t ends = started_at.value_or(now) + options.sign_in_max_age_seconds * 1000;
  if (now >= ends) return std::nullopt;
  TokenPair pair = issue_in_family(db, options, user_id, family, ends);
  const std::string sealed = seal_for_token(refresh_token, pair_text(pair));
  // Setting rotated_at marks the token spent. revoked_at stays NULL, because the query above skips
  // revoked tokens and a repeat within the grace must still find this one.
  db.prepare("UPDATE auth_tokens SET rotated_at = ?, successor = ? WHERE token_hash = ?")
      .bind_all(now, db::Blob{sealed}, digest)
      .run();
  transaction.commit();
  return pair;
}

// COALESCE keeps the first revocation time. The row is still matched and written on a repeat, so
// revoking the same token twice returns true both times.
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

bool may_reset_password(db::Database& db, const std::string& family_id) {
  auto query = db.prepare("SELECT 1 FROM sign_ins WHERE family_id = ? AND reset_until > ?");
  query.bind_all(family_id, now_ms());
  return query.step();
}

// The test and the clearing are one statement: once reset_until is NULL a second call matches no
// row, so two racing calls cannot both get true.
bool spend_password_reset(db::Database& db, const std::string& family_id) {
  db.prepare("UPDATE sign_ins SET reset_until = NULL WHERE family_id = ? AND reset_until > ?")
      .bind_all(family_id, now_ms())
      .run();
  return db.changes() > 0;
}

std::string create_sign_in_key(db::Database& db, const std::string& user_id, const std::string& purpose,
                               int64_t ttl_seconds) {
  std::string key = new_secret_token();
  db.prepare("INSERT INTO sign_in_keys (key_hash, user_id, purpose, expires_at) VALUES (?, ?, ?, ?)")
      .bind_all(token_digest(key), user_id, purpose, now_ms() + ttl_seconds * 1000)
      .run();
  return key;
}

// The lookup must come before the update, since it accepts only keys with no used_at. The update
// has no such conditions, so an expired key or one of a deleted user is marked used as well; an
// unknown key changes nothing.
std::optional<SignInKey> consume_sign_in_key(db::Database& db, const std::string& key) {
  db::Transaction transaction(db);
  const std::string digest = token_digest(key);
  std::optional<SignInKey> found;
  {
    auto query = db.prepare(
        "SELECT k.user_id, k.purpose FROM sign_in_keys k JOIN users u ON u.id = k.user_id "
        "WHERE k.key_hash = ? AND k.used_at IS NULL AND k.expires_at > ? AND u.deleted = 0");
    query.bind_all(digest, now_ms());
    if (query.step()) found = SignInKey{query.text(0), query.text(1)};
  }
  db.prepare("UPDATE sign_in_keys SET used_at = COALESCE(used_at, ?) WHERE key_hash = ?")
      .bind_all(now_ms(), digest)
      .run();
  transaction.commit();
  return found;
}

// Tokens go before sign-ins, because a sign_ins row is deleted only when its family has no token
// row left. Revoked and spent tokens stay until they expire.
void purge_expired_tokens(db::Database& db, const Options& options) {
  const int64_t now = now_ms();
  db::Transaction transaction(db);
  db.prepare("DELETE FROM auth_tokens WHERE expires_at <= ?").bind_all(now).run();
  // The same boundary as in rotate_refresh: a sealed pair is dropped once now - rotated_at reaches
  // the grace.
  db.prepare("UPDATE auth_tokens SET successor = NULL WHERE successor IS NOT NULL AND rotated_at <= ?")
      .bind_all(now - options.refresh_grace_seconds * 1000)
      .run();
  db.prepare(
        "DELETE FROM sign_ins WHERE NOT EXISTS (SELECT 1 FROM auth_tokens t WHERE t.family_id = sign_ins.family_id)")
      .run();
  db.prepare("DELETE FROM sign_in_keys WHERE expires_at <= ? OR used_at IS NOT NULL").bind_all(now).run();
  transaction.commit();
}

}  // namespace talvane::auth
