-- Each player's progress through the guided tutorials: one row per tutorial kind reached, its
-- value the step stored (the kind's end value once finished). A new player has no rows.
CREATE TABLE tutorials(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  kind INTEGER NOT NULL, value INTEGER NOT NULL, PRIMARY KEY(user_no, kind));
