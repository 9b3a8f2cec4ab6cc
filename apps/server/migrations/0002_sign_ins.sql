-- One row per sign-in. The tokens of a family share its start, so a refresh
-- never extends a sign-in past its maximum age, and its one password change
-- without the current password (a sign-in by a password-reset link).
CREATE TABLE sign_ins (
  family_id    TEXT PRIMARY KEY,
  user_id      TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  started_at   INTEGER NOT NULL,
  reset_until  INTEGER
);
INSERT INTO sign_ins (family_id, user_id, started_at)
  SELECT family_id, user_id, MIN(created_at) FROM auth_tokens GROUP BY family_id;

-- The pair a refresh token was swapped for, sealed with a key only that
-- refresh token gives, so that a second refresh within the grace gets the
-- same pair. Cleared once the grace is over.
ALTER TABLE auth_tokens ADD COLUMN successor BLOB;
CREATE INDEX auth_tokens_by_expiry ON auth_tokens(expires_at);
CREATE INDEX auth_tokens_by_family ON auth_tokens(family_id);
CREATE INDEX sign_in_keys_by_expiry ON sign_in_keys(expires_at);
