-- Transcription of media uploads, the voices of an upload, live-captioning tokens.

-- One row per media upload that is or was transcribed. A row that is queued
-- or processing when the server starts is picked up again.
CREATE TABLE transcriptions (
  upload_id      TEXT PRIMARY KEY REFERENCES uploads(id) ON DELETE CASCADE,
  media_path     TEXT NOT NULL,
  status         TEXT NOT NULL CHECK (status IN ('queued', 'processing', 'complete', 'failed')),
  progress       INTEGER NOT NULL DEFAULT 0,  -- per cent of the audio recognised
  attempts       INTEGER NOT NULL DEFAULT 0,  -- runs started, so a file that crashes the server is given up
  abstract       TEXT,
  keywords_json  TEXT,
  quiz_json      TEXT,
  error          TEXT,
  created_at     TEXT NOT NULL,
  updated_at     TEXT NOT NULL
);
CREATE INDEX transcriptions_pending ON transcriptions(status, created_at);

-- The voices of an upload: "default" is the recording's own, timed by its
-- transcript. The same row can hold a generated reading voice.
CREATE TABLE upload_voices (
  id              TEXT PRIMARY KEY,
  upload_id       TEXT NOT NULL REFERENCES uploads(id) ON DELETE CASCADE,
  voice_id        TEXT NOT NULL,
  status          TEXT NOT NULL CHECK (status IN ('processing', 'ready', 'failed')),
  name            TEXT NOT NULL,
  description     TEXT NOT NULL,
  accents_json    TEXT NOT NULL DEFAULT '[]',
  alignment_json  TEXT NOT NULL DEFAULT '[]',
  created_at      TEXT NOT NULL,
  updated_at      TEXT NOT NULL,
  UNIQUE (upload_id, voice_id)
);

-- Single-use tokens of one live-captioning connection; only a digest is kept.
CREATE TABLE live_caption_tokens (
  token_hash  TEXT PRIMARY KEY,
  user_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at  INTEGER NOT NULL,
  used_at     INTEGER
);
CREATE INDEX live_caption_tokens_by_expiry ON live_caption_tokens(expires_at);
