-- Podium devices: the cameras and microphones each reports, its last problem,
-- and the recordings it makes.

ALTER TABLE podiums ADD COLUMN device_error_session_id TEXT;
ALTER TABLE podiums ADD COLUMN device_error_stage TEXT;
ALTER TABLE podiums ADD COLUMN device_error_message TEXT;
ALTER TABLE podiums ADD COLUMN device_error_at TEXT;
-- While set (Unix ms), a podium taken over stays busy saving the recording it
-- was taken from; its active_* fields are empty meanwhile.
ALTER TABLE podiums ADD COLUMN released_until INTEGER;

-- `position` is the order the device reports them in; it also picks the test
-- picture of a camera and the level of a microphone.
CREATE TABLE podium_devices (
  podium_id  TEXT NOT NULL REFERENCES podiums(id) ON DELETE CASCADE,
  kind       TEXT NOT NULL CHECK (kind IN ('camera', 'microphone')),
  id         TEXT NOT NULL,
  name       TEXT NOT NULL,
  position   INTEGER NOT NULL,
  is_active  INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (podium_id, kind, id)
);

-- One row per recording. Its session and upload are made when it ends; a row
-- still 'recording' at start was cut off by a stop, and is saved then.
CREATE TABLE podium_recordings (
  session_id     TEXT PRIMARY KEY,
  podium_id      TEXT NOT NULL,
  hardware_id    TEXT,
  user_id        TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title          TEXT NOT NULL,
  folder_id      TEXT,
  state          TEXT NOT NULL CHECK (state IN ('recording', 'ended', 'saved', 'discarded', 'empty')),
  file_finished  INTEGER NOT NULL DEFAULT 0,  -- the WebM was closed, not cut off
  upload_id      TEXT,
  started_at     TEXT NOT NULL,
  ended_at       TEXT,
  updated_at     TEXT NOT NULL
);
CREATE INDEX podium_recordings_by_state ON podium_recordings(state);
