-- The sessions list counts a user's sessions by what is archived, deleted or
-- filed in a folder: this index answers the count without reading the rows.
CREATE INDEX sessions_by_user_state ON sessions(user_id, deleted_at, archived_at, folder_id);
