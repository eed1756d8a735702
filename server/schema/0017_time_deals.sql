-- The players' time-deal windows: per player and shop row the window the client last chose
-- (start and end, server milliseconds) and whether it is a rest after a failed reopen. The shop
-- sells a time-deal row only inside a sale window kept here.
CREATE TABLE time_deals(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  shop_idx INTEGER NOT NULL, stime INTEGER NOT NULL, etime INTEGER NOT NULL, rest INTEGER NOT NULL,
  PRIMARY KEY(user_no, shop_idx));
