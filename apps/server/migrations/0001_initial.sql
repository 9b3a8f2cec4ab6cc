-- Accounts, organisations, tokens, the outbox, folders, grants, sessions, uploads.
-- Times of records are ISO-8601 UTC text; token expiries are Unix milliseconds.

CREATE TABLE organisations (
  id          TEXT PRIMARY KEY,
  name        TEXT NOT NULL,
  email       TEXT NOT NULL,
  country     TEXT NOT NULL,
  timezone    TEXT NOT NULL,
  created_at  TEXT NOT NULL
);

CREATE TABLE users (
  id             TEXT PRIMARY KEY,
  email          TEXT NOT NULL UNIQUE,
  first_name     TEXT,
  last_name      TEXT,
  full_name      TEXT NOT NULL,
  password_hash  TEXT,
  role           TEXT NOT NULL DEFAULT 'User',
  location       TEXT NOT NULL,
  org_id         TEXT REFERENCES organisations(id),
  user_type      TEXT,
  deleted        INTEGER NOT NULL DEFAULT 0,
  created_at     TEXT NOT NULL,
  updated_at     TEXT NOT NULL
);
CREATE INDEX users_by_org ON users(org_id);

-- One row per issued token; only a hash of the token is kept.
-- family_id groups the tokens of one sign-in across refreshes.
CREATE TABLE auth_tokens (
  token_hash  TEXT PRIMARY KEY,
  user_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind        TEXT NOT NULL CHECK (kind IN ('access', 'refresh')),
  family_id   TEXT NOT NULL,
  expires_at  INTEGER NOT NULL,
  created_at  INTEGER NOT NULL,
  revoked_at  INTEGER,
  rotated_at  INTEGER
);
CREATE INDEX auth_tokens_by_user ON auth_tokens(user_id);

-- Single-use sign-in keys sent by e-mail.
CREATE TABLE sign_in_keys (
  key_hash    TEXT PRIMARY KEY,
  user_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose     TEXT NOT NULL,
  expires_at  INTEGER NOT NULL,
  used_at     INTEGER
);

-- E-mails are not sent; they wait here.
CREATE TABLE outbox (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient   TEXT NOT NULL,
  kind        TEXT NOT NULL,
  subject     TEXT NOT NULL,
  body        TEXT NOT NULL,
  link        TEXT,
  created_at  TEXT NOT NULL
);

CREATE TABLE folders (
  id           TEXT PRIMARY KEY,
  owner_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title        TEXT NOT NULL,
  is_shared    INTEGER NOT NULL DEFAULT 0,
  created_at   TEXT NOT NULL,
  updated_at   TEXT NOT NULL,
  archived_at  TEXT,
  deleted_at   TEXT
);
CREATE INDEX folders_by_owner ON folders(owner_id);

CREATE TABLE folder_grants (
  folder_id   TEXT NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  user_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role        TEXT NOT NULL CHECK (role IN ('viewer', 'author')),
  created_at  TEXT NOT NULL,
  revoked_at  TEXT,
  PRIMARY KEY (folder_id, user_id)
);
CREATE INDEX folder_grants_by_user ON folder_grants(user_id);

CREATE TABLE sessions (
  id                   TEXT PRIMARY KEY,
  user_id              TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title                TEXT NOT NULL,
  folder_id            TEXT REFERENCES folders(id) ON DELETE SET NULL,
  created_at           TEXT NOT NULL,
  updated_at           TEXT NOT NULL,
  original_created_at  TEXT NOT NULL,
  archived_at          TEXT,
  deleted_at           TEXT
);
CREATE INDEX sessions_by_user ON sessions(user_id, created_at);
CREATE INDEX sessions_by_folder ON sessions(folder_id);

CREATE TABLE uploads (
  id           TEXT PRIMARY KEY,
  session_id   TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  type         TEXT NOT NULL,
  filename     TEXT NOT NULL,
  mime_type    TEXT NOT NULL,
  size_bytes   INTEGER,
  duration_ms  INTEGER,
  status       TEXT NOT NULL,
  created_at   TEXT NOT NULL,
  updated_at   TEXT NOT NULL,
  deleted_at   TEXT
);
CREATE INDEX uploads_by_session ON uploads(session_id, created_at);
