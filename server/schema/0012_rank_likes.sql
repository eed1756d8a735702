-- The likes players give each other on the rankings: who liked whom, on which ranking, and when
-- (the daily limit and the one like per player a day count from these).
CREATE TABLE IF NOT EXISTS rank_likes(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  target INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, content INTEGER NOT NULL,
  time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS rank_likes_by_user ON rank_likes(user_no, time);
CREATE INDEX IF NOT EXISTS rank_likes_by_target ON rank_likes(target);
