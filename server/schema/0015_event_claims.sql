-- The players' event progress: when each player's own period of an event began (an event that
-- runs a number of days from the player's first event list), and every event reward taken, per
-- event, step (or mission) and slot (1 normal, 2 and 3 the passes or the premium row), marked in
-- the write that grants it.
CREATE TABLE event_players(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  euid INTEGER NOT NULL, stime INTEGER NOT NULL, PRIMARY KEY(user_no, euid));
CREATE TABLE event_claims(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  euid INTEGER NOT NULL, step INTEGER NOT NULL, slot INTEGER NOT NULL, time INTEGER NOT NULL,
  PRIMARY KEY(user_no, euid, step, slot));
