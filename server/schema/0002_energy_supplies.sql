-- The free energy supplies: the moment each player's last supply was made, and the supplies made
-- and not yet claimed, each named by the moment it was made (its key) and claimable until it expires.
CREATE TABLE energy_supply_clock(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  last_create_time INTEGER NOT NULL);
CREATE TABLE energy_supplies(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  key_time INTEGER NOT NULL, expire_time INTEGER NOT NULL, cnt INTEGER NOT NULL, PRIMARY KEY(user_no, key_time));
