-- Single-use tokens of one study-agent conversation, each for one user and
-- one session; only a digest is kept.
CREATE TABLE agent_tokens (
  token_hash  TEXT PRIMARY KEY,
  user_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  session_id  TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  expires_at  INTEGER NOT NULL,
  used_at     INTEGER
);
CREATE INDEX agent_tokens_by_expiry ON agent_tokens(expires_at);
