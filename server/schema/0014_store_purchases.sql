-- How many store purchases each player has made: the first-purchase reward waits for one.
ALTER TABLE users ADD COLUMN iap_count INTEGER NOT NULL DEFAULT 0;
