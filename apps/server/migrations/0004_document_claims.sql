-- Notes written while recording are named by the recording's id before its
-- session exists on the server; the first user to open such a document holds it.
CREATE TABLE document_claims (
  name        TEXT PRIMARY KEY,
  user_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at  TEXT NOT NULL
);
