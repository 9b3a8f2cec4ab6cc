-- Captioner bookings, note-taker assignments and podiums.

-- A captioner's booking of a live session. The id is the live session's id,
-- chosen by whoever books it (any text a client-chosen session id may be).
CREATE TABLE captioner_bookings (
  id              TEXT PRIMARY KEY,
  captioner_id    TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  org_id          TEXT REFERENCES organisations(id) ON DELETE SET NULL,
  name            TEXT,
  status          TEXT,
  service_type    TEXT,
  start_time      TEXT,
  end_time        TEXT,
  tz              TEXT,
  labels          TEXT NOT NULL DEFAULT '{}',  -- JSON object: label name to text
  course_name     TEXT,
  open_to_guests  INTEGER NOT NULL DEFAULT 0,  -- the public lookup answers only these
  created_at      TEXT NOT NULL,
  updated_at      TEXT NOT NULL
);
CREATE INDEX captioner_bookings_by_captioner ON captioner_bookings(captioner_id);

-- One row per professional-notes order handed to a note-taker.
CREATE TABLE note_taker_assignments (
  order_id          TEXT PRIMARY KEY,
  session_id        TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  note_taker_id     TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  order_status      TEXT NOT NULL,
  turnaround_hours  INTEGER NOT NULL,
  created_at        TEXT NOT NULL,
  updated_at        TEXT NOT NULL
);
CREATE INDEX note_taker_assignments_by_note_taker ON note_taker_assignments(note_taker_id, created_at);
CREATE INDEX note_taker_assignments_by_session ON note_taker_assignments(session_id, created_at);

-- A lecture-room recording device. The session being recorded may not exist
-- as a session yet (it appears once processed), so its id and title are kept here.
CREATE TABLE podiums (
  id                     TEXT PRIMARY KEY,
  org_id                 TEXT REFERENCES organisations(id) ON DELETE SET NULL,
  hardware_id            TEXT,
  name                   TEXT,
  description            TEXT,
  local_stream_id        TEXT,
  needs_rotating         INTEGER,
  status                 TEXT NOT NULL DEFAULT 'offline'
                         CHECK (status IN ('standby', 'recording', 'paused', 'offline')),
  is_online              INTEGER NOT NULL DEFAULT 0,
  camera_permission      TEXT,
  microphone_permission  TEXT,
  recording_started_at   TEXT,
  active_session_id      TEXT,
  active_title           TEXT,
  active_user_id         TEXT REFERENCES users(id) ON DELETE SET NULL,
  created_at             TEXT NOT NULL,
  updated_at             TEXT NOT NULL
);
CREATE INDEX podiums_by_active_user ON podiums(active_user_id);
