-- The players' missions: per player, event (0 for none) and mission row, the count the server
-- made from the requests it handled, the period (0: none), the state (2: rewarded) and the moment
-- of the last count. Day missions are made afresh at each daily reset.
CREATE TABLE missions(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  eid INTEGER NOT NULL, idx INTEGER NOT NULL, cnt INTEGER NOT NULL DEFAULT 0,
  stime INTEGER NOT NULL DEFAULT 0, etime INTEGER NOT NULL DEFAULT 0, state INTEGER NOT NULL DEFAULT 0,
  utime INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, eid, idx));
