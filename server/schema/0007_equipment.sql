-- Equipment and chips: the level of each bunker equipment position, the lock and refine record
-- of each held item (by index and serial), the option lines of each equipment piece, and each
-- player's draw generator (its seed and how many draws it has made), so that option rolls,
-- chip mixes and chip rerolls follow from the server's own state. A missing level row stands
-- at level 1; a missing item row is unlocked and never refined.
CREATE TABLE equip_levels(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  pos INTEGER NOT NULL, lv INTEGER NOT NULL, PRIMARY KEY(user_no, pos));
CREATE TABLE item_marks(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  idx INTEGER NOT NULL, seq INTEGER NOT NULL, locked INTEGER NOT NULL DEFAULT 0,
  refine_shards INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, idx, seq));
CREATE TABLE piece_options(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  idx INTEGER NOT NULL, seq INTEGER NOT NULL, line INTEGER NOT NULL, kind INTEGER NOT NULL,
  value INTEGER NOT NULL, PRIMARY KEY(user_no, idx, seq, line));
CREATE TABLE draw_sources(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  seed INTEGER NOT NULL, draws INTEGER NOT NULL);
