-- Stored files and their parts, bookmarks, professional-notes orders.

-- An upload is written part by part, then joined into one stored file:
-- 'pending' takes parts, 'joining' while the parts become the file, 'stored' after.
ALTER TABLE uploads ADD COLUMN user_id TEXT REFERENCES users(id) ON DELETE SET NULL;
ALTER TABLE uploads ADD COLUMN title TEXT;
ALTER TABLE uploads ADD COLUMN file_extension TEXT;
ALTER TABLE uploads ADD COLUMN storage_state TEXT NOT NULL DEFAULT 'pending'
  CHECK (storage_state IN ('pending', 'joining', 'stored'));
ALTER TABLE uploads ADD COLUMN stored_at TEXT;
-- The container GStreamer found in the stored file ("audio/webm", "video/quicktime", …).
ALTER TABLE uploads ADD COLUMN media_type TEXT;

CREATE TABLE upload_parts (
  upload_id    TEXT NOT NULL REFERENCES uploads(id) ON DELETE CASCADE,
  part_number  INTEGER NOT NULL,
  size_bytes   INTEGER NOT NULL,
  etag         TEXT NOT NULL,  -- hex MD5 of the part's bytes
  uploaded_at  TEXT NOT NULL,
  PRIMARY KEY (upload_id, part_number)
);

-- Times are milliseconds from the start of the recording.
CREATE TABLE bookmarks (
  id            TEXT PRIMARY KEY,
  upload_id     TEXT NOT NULL REFERENCES uploads(id) ON DELETE CASCADE,
  user_id       TEXT REFERENCES users(id) ON DELETE SET NULL,
  timestamp_ms  INTEGER NOT NULL,
  word_index    INTEGER,
  color         TEXT NOT NULL CHECK (color IN ('red', 'orange', 'yellow', 'green', 'blue', 'purple')),
  created_at    TEXT NOT NULL,
  updated_at    TEXT NOT NULL
);
CREATE INDEX bookmarks_by_upload ON bookmarks(upload_id, timestamp_ms);

-- Amounts are whole minor units of the currency.
CREATE TABLE orders (
  id                TEXT PRIMARY KEY,
  user_id           TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  session_id        TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  upload_id         TEXT NOT NULL REFERENCES uploads(id) ON DELETE CASCADE,
  order_type        TEXT NOT NULL,
  order_status      TEXT NOT NULL,
  turnaround_hours  INTEGER NOT NULL,
  unit_amount       INTEGER NOT NULL,
  total_amount      INTEGER NOT NULL,
  currency          TEXT NOT NULL,
  created_at        TEXT NOT NULL,
  updated_at        TEXT NOT NULL
);
CREATE INDEX orders_by_user ON orders(user_id, created_at);
CREATE INDEX orders_by_session ON orders(session_id, created_at);
