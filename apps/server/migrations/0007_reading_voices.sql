-- Why a reading voice could not be made, so that asking again answers at once.
ALTER TABLE upload_voices ADD COLUMN error TEXT;
