-- Heroes, skins and the headquarters: each hero raised (its level and worn skin), each skin held
-- (its level), the hero skin-skill slots, the bunker (level, option steps of that level, worn
-- skins), the shield and its skills, and the deck presets with the chosen one, their equipment
-- per position and their chips per position and socket. A row that is missing holds the
-- starting value (hero level 1, bunker level 1, shield level 0, skill level 1, preset 0).
CREATE TABLE heroes(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  idx INTEGER NOT NULL, lv INTEGER NOT NULL DEFAULT 1, skin INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, idx));
CREATE TABLE skins(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  idx INTEGER NOT NULL, lv INTEGER NOT NULL, PRIMARY KEY(user_no, idx));
CREATE TABLE skin_skills(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  slot INTEGER NOT NULL, skin INTEGER NOT NULL, skill INTEGER NOT NULL, PRIMARY KEY(user_no, slot));
CREATE TABLE bunkers(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  lv INTEGER NOT NULL DEFAULT 1, up0 INTEGER NOT NULL DEFAULT 0, up1 INTEGER NOT NULL DEFAULT 0,
  up2 INTEGER NOT NULL DEFAULT 0, bunker_skin INTEGER NOT NULL DEFAULT 0, cannon_skin INTEGER NOT NULL DEFAULT 0);
CREATE TABLE shields(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  lv INTEGER NOT NULL DEFAULT 0);
CREATE TABLE shield_skills(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  idx INTEGER NOT NULL, lv INTEGER NOT NULL, PRIMARY KEY(user_no, idx));
CREATE TABLE deck_choice(user_no INTEGER PRIMARY KEY REFERENCES users(user_no) ON DELETE CASCADE,
  deck_idx INTEGER NOT NULL);
CREATE TABLE deck_equips(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  deck_idx INTEGER NOT NULL, pos INTEGER NOT NULL, item_idx INTEGER NOT NULL, item_seq INTEGER NOT NULL,
  PRIMARY KEY(user_no, deck_idx, pos));
CREATE TABLE deck_chips(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE,
  deck_idx INTEGER NOT NULL, pos INTEGER NOT NULL, slot INTEGER NOT NULL, chip INTEGER NOT NULL,
  PRIMARY KEY(user_no, deck_idx, pos, slot));
