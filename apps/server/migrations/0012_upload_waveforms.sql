-- The waveform of a recording, read in the decode that transcription does:
-- 8,000 peaks as little-endian unsigned 16-bit sample values (0 to 32768),
-- or, when the recording could not be decoded, why not.
CREATE TABLE upload_waveforms (
  upload_id   TEXT PRIMARY KEY REFERENCES uploads(id) ON DELETE CASCADE,
  peaks       BLOB,
  seconds     REAL,  -- the length of the decoded audio
  error       TEXT,
  created_at  TEXT NOT NULL
);
