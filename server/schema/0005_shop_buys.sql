-- The shop's buy records: per player and shop row, the buys of the current limit period (for the
-- gem-energy row the buys left today), the moment of the last buy and the buys over the account's
-- life. The server counts limits and re-buy waits from these alone.
CREATE TABLE shop_buys(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  shop_idx INTEGER NOT NULL, cnt INTEGER NOT NULL, btime INTEGER NOT NULL, total_cnt INTEGER NOT NULL,
  PRIMARY KEY(user_no, shop_idx));
