-- Each player's patrol: the moment patrol time counts from and the hours carried towards the next
-- chip chest. A player without a row has not patrolled yet; the first patrol read starts it.
CREATE TABLE IF NOT EXISTS patrols(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  recent_time INTEGER NOT NULL, chip_stack INTEGER NOT NULL DEFAULT 0);
