-- The best horde score of each day of a league week (day 0 is the week's first day), kept by
-- the run's end in the same write as the week's best.
CREATE TABLE IF NOT EXISTS dungeon_day_scores(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  week INTEGER NOT NULL, day INTEGER NOT NULL, score INTEGER NOT NULL, PRIMARY KEY(user_no, week, day));
