-- The players' mail: each post's kind (0 ordinary, 2 partner product, 3 reward advert), its link,
-- its attached rewards and texts by language (both as JSON), when it was sent and when it
-- expires (0: never), and whether it was read and its rewards taken. The post's number is its
-- UID, unique over all players, so a UID names one player's post only.
CREATE TABLE posts(uid INTEGER PRIMARY KEY AUTOINCREMENT,
  user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  type INTEGER NOT NULL DEFAULT 0, url TEXT NOT NULL DEFAULT '', rewards TEXT NOT NULL DEFAULT '[]',
  texts TEXT NOT NULL DEFAULT '{}', stime INTEGER NOT NULL, etime INTEGER NOT NULL DEFAULT 0,
  is_read INTEGER NOT NULL DEFAULT 0, is_get INTEGER NOT NULL DEFAULT 0);
CREATE INDEX posts_by_user ON posts(user_no, uid);
