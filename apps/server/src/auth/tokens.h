#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "config/options.h"
#include "db/database.h"
#include "http/request.h"

namespace talvane::auth {

struct TokenPair {
  std::string access_token;
  int64_t access_expires_ms = 0;
  std::string refresh_token;
  int64_t refresh_expires_ms = 0;

  // accessToken, accessTokenExpiresAt, refreshToken, refreshTokenExpiresAt, tokenType.
  nlohmann::json to_json() const;
};

// A new sign-in: a fresh token family for the user.
TokenPair issue_sign_in(db::Database& db, const Options& options, const std::string& user_id);

// The caller behind a bearer access token, or nullopt when it is unknown or
// expired, or revoked (unless allow_revoked).
std::optional<http::Caller> authenticate_access(db::Database& db, const std::string& token, bool allow_revoked);

// Swaps a live refresh token for a new pair in the same family; the old
// refresh token is spent. nullopt when it is unknown, spent, revoked or expired.
std::optional<TokenPair> rotate_refresh(db::Database& db, const Options& options, const std::string& refresh_token);

// Revokes one of the user's tokens (either kind). False when the user has no such token.
bool revoke_token(db::Database& db, const std::string& user_id, const std::string& token);

// Ends every other sign-in of the user (after a password change).
void revoke_other_sign_ins(db::Database& db, const std::string& user_id, const std::string& keep_family);

// Single-use keys sent by e-mail (sign-in links).
std::string create_sign_in_key(db::Database& db, const std::string& user_id, const std::string& purpose,
                               int64_t ttl_seconds);
// The key's user when it is live; the key is spent either way.
std::optional<std::string> consume_sign_in_key(db::Database& db, const std::string& key);

}  // namespace talvane::auth
