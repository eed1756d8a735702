-- The players' lucky draws: per player and event the draws counted toward the ceiling, the
-- chosen ceiling reward (0: none), whether the ceiling waits to be received and the draws made
-- in all; and the winners board, the notable prizes drawn per draw kind, newest last.
CREATE TABLE luckydraw_states(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  euid INTEGER NOT NULL, ceil_cnt INTEGER NOT NULL DEFAULT 0, pick_idx INTEGER NOT NULL DEFAULT 0,
  ceil_ready INTEGER NOT NULL DEFAULT 0, draws INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, euid));
CREATE TABLE luckydraw_winners(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL,
  euid INTEGER NOT NULL, user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  draw_cnt INTEGER NOT NULL, time INTEGER NOT NULL, item INTEGER NOT NULL, cnt INTEGER NOT NULL);
CREATE INDEX luckydraw_winners_kind ON luckydraw_winners(kind, seq);
