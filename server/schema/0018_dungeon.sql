-- The horde dungeon. Per player: the tier of the running season, the tries counted since the
-- moment play_time names (they count for the day of that moment only), the buffs the last run took,
-- the highest tier whose season reward was taken and whether the player ever led a season.
CREATE TABLE IF NOT EXISTS dungeon_players(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  tier INTEGER NOT NULL DEFAULT 1, play_cnt INTEGER NOT NULL DEFAULT 0, play_time INTEGER NOT NULL DEFAULT 0,
  buffs TEXT NOT NULL DEFAULT '', max_reward_tier INTEGER NOT NULL DEFAULT -1, commander INTEGER NOT NULL DEFAULT 0);
-- The level reached in each theme (a theme without a row is at level 1).
CREATE TABLE IF NOT EXISTS dungeon_themes(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  theme INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY(user_no, theme));
-- Each played theme stage: the highest run level, the clear reward opened by a run through every
-- wave, the reward slots taken (bit i for slot i) and the best score.
CREATE TABLE IF NOT EXISTS dungeon_records(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  stage INTEGER NOT NULL, max_lv INTEGER NOT NULL DEFAULT 0, clear_open INTEGER NOT NULL DEFAULT 0,
  claimed INTEGER NOT NULL DEFAULT 0, best_score INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, stage));
-- The best score of each week, in the tier the player played it in.
CREATE TABLE IF NOT EXISTS dungeon_scores(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  week INTEGER NOT NULL, tier INTEGER NOT NULL, score INTEGER NOT NULL, PRIMARY KEY(user_no, week));
CREATE INDEX IF NOT EXISTS dungeon_scores_week ON dungeon_scores(week, tier, score);
-- A settled week: the place in its tier, the grade that place and score reached, and whether its
-- reward was taken.
CREATE TABLE IF NOT EXISTS dungeon_seasons(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  week INTEGER NOT NULL, tier INTEGER NOT NULL, grade INTEGER NOT NULL, rank INTEGER NOT NULL,
  score INTEGER NOT NULL, claimed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, week));
