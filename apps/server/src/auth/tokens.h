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
  static std::optional<TokenPair> from_json(const std::string& text);
};

// How a sign-in began.
enum class SignInKind {
  Ordinary,
  PasswordReset,  // by a password-reset link: one password change without the current password, for a while
};

// How long after a password-reset sign-in its password change stays open.
inline constexpr int64_t kPasswordResetWindowSeconds = 15 * 60;

// A new sign-in: a fresh token family for the user.
TokenPair issue_sign_in(db::Database& db, const Options& options, const std::string& user_id,
                        SignInKind kind = SignInKind::Ordinary);

// The caller behind a bearer access token, or nullopt when it is unknown or
// expired, or revoked (unless allow_revoked).
std::optional<http::Caller> authenticate_access(db::Database& db, const std::string& token, bool allow_revoked);

// Swaps a live refresh token for a new pair in the same family; the old
// refresh token is spent. Sent again within the grace, it gets the same new
// pair (two windows refreshing at once both stay signed in). No pair lives
// past the sign-in's maximum age. nullopt when the token is unknown, spent,
// revoked or expired, or the sign-in too old.
std::optional<TokenPair> rotate_refresh(db::Database& db, const Options& options, const std::string& refresh_token);

// Revokes one of the user's tokens (either kind). False when the user has no such token.
bool revoke_token(db::Database& db, const std::string& user_id, const std::string& token);

// Ends every other sign-in of the user (after a password change).
void revoke_other_sign_ins(db::Database& db, const std::string& user_id, const std::string& keep_family);

// Whether the sign-in may still change its password without the current one.
bool may_reset_password(db::Database& db, const std::string& family_id);
// Uses that allowance up; false when it was not there (any more).
bool spend_password_reset(db::Database& db, const std::string& family_id);

// Single-use keys sent by e-mail (sign-in links).
std::string create_sign_in_key(db::Database& db, const std::string& user_id, const std::string& purpose,
                               int64_t ttl_seconds);
struct SignInKey {
  std::string user_id;
  std::string purpose;  // "magic-link", "password-reset", "invitation"
};
// The key's user when it is live; the key is spent either way.
std::optional<SignInKey> consume_sign_in_key(db::Database& db, const std::string& key);

// Deletes expired tokens and keys, the sign-ins left without tokens, and the
// sealed pairs whose grace is over.
void purge_expired_tokens(db::Database& db, const Options& options);

}  // namespace talvane::auth
