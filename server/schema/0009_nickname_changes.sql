-- How many times each player has changed the name: the first change is free, every later one is
-- paid at the price of the name-change shop row.
ALTER TABLE users ADD COLUMN nick_changes INTEGER NOT NULL DEFAULT 0;
