-- The sessions list walks a user's sessions newest first past its offset.
-- These indexes hold, in that order, the sessions not deleted, and those
-- neither deleted, archived nor in a folder (the dashboard's list), so the
-- walk reads no rows of the table for either.
CREATE INDEX sessions_live_by_user ON sessions(user_id, created_at) WHERE deleted_at IS NULL;
CREATE INDEX sessions_loose_by_user ON sessions(user_id, created_at)
  WHERE deleted_at IS NULL AND archived_at IS NULL AND folder_id IS NULL;
