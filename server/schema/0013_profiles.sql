-- The profile picture and frame each player has chosen (0: none chosen).
ALTER TABLE users ADD COLUMN profile_icon INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN profile_frame INTEGER NOT NULL DEFAULT 0;
