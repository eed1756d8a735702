-- Every request names its player by the session key: the key is looked up by an index, not by
-- reading every player.
CREATE INDEX IF NOT EXISTS users_skey ON users(skey);
