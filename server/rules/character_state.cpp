/*
 * Carries one player's character state between the database, memory and the wire. LoadCharacters
 * fills a CharacterState from one query per table, the Save functions each write one row back, and
 * the Pack functions turn the state in memory into MessagePack arrays and maps. Nothing here
 * checks levels, costs or ownership, so callers decide first and save afterwards inside their own
 * write. Saving does not touch the CharacterState, so a caller that packs after saving has to
 * change its copy as well. Rows exist only for what was saved, and the defaults of the structs
 * stand in for the rest.
 */
#include "server/rules/character_state.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/sql.h"
#include "tables/item_kinds.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"

namespace bunker_server {

// Returns a copy, with level 1 and no skin for a hero without a row. Looking up through find keeps
// the map unchanged, so asking about a hero does not add it to what PackHeroes sends.
HeroRow CharacterState::Hero(std::int64_t idx) const {
  const auto it = heroes.find(idx);
  return it == heroes.end() ? HeroRow{} : it->second;
}

// A missing skill counts as level 1, and a stored level below 1 is raised to 1 too.
std::int64_t CharacterState::ShieldSkillLv(std::int64_t idx) const {
  const auto it = shieldSkills.find(idx);
  return it == shieldSkills.end() ? 1 : std::max<std::int64_t>(it->second, 1);
}

// Each query runs only if the ones before it succeeded, and any failure gives up the whole state,
// so a caller never takes half-read data for defaults. A query that finds no row is no failure: a
// new player gets bunker level 1, shield level 0 and preset 0.
std::optional<CharacterState> LoadCharacters(PlayerStore& store, std::int64_t user) {
  CharacterState s;
  bool ok = store.Statement("SELECT idx, lv, skin FROM heroes WHERE user_no = ?1", {user},
                            [&](const SqlStatement& r) { s.heroes[r.Int(0)] = HeroRow{r.Int(1), r.Int(2)}; });
  ok = ok && store.Statement("SELECT idx, lv FROM skins WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.skins[r.Int(0)] = r.Int(1); });
  // The pair is kept as (skin, skill), the column order here; PackSkinSkills sends the two the
  // other way round.
  ok = ok && store.Statement("SELECT slot, skin, skill FROM skin_skills WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.skinSkills[r.Int(0)] = {r.Int(1), r.Int(2)}; });
  ok = ok && store.Statement(
                 "SELECT lv, up0, up1, up2, bunker_skin, cannon_skin FROM bunkers WHERE user_no = ?1", {user},
                 [&](const SqlStatement& r) {
                   s.bunker = BunkerRow{r.Int(0), {r.Int(1), r.Int(2), r.Int(3)}, r.Int(4), r.Int(5)};
                 });
  ok = ok && store.Statement("SELECT lv FROM shields WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.shieldLv = r.Int(0); });
  ok = ok && store.Statement("SELECT idx, lv FROM shield_skills WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.shieldSkills[r.Int(0)] = r.Int(1); });
  ok = ok && store.Statement("SELECT deck_idx FROM deck_choice WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.deckIdx = r.Int(0); });
  // Indexing creates the preset on its first row, so one holding only chips still gets an entry,
  // with an empty equip map.
  ok = ok && store.Statement("SELECT deck_idx, pos, item_idx, item_seq FROM deck_equips WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.decks[r.Int(0)].equip[r.Int(1)] = {r.Int(2), r.Int(3)}; });
  ok = ok && store.Statement("SELECT deck_idx, pos, slot, chip FROM deck_chips WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) { s.decks[r.Int(0)].chips[{r.Int(1), r.Int(2)}] = r.Int(3); });
  if (!ok) return std::nullopt;
  std::optional<EquipmentState> equipment = LoadEquipment(store, user);
  if (!equipment) return std::nullopt;
  s.equipment = std::move(*equipment);
  return s;
}

// Level and skin are both overwritten, so change one on a copy from CharacterState::Hero and pass
// the whole row; a fresh HeroRow would reset the other.
bool SaveHero(PlayerStore& store, std::int64_t user, std::int64_t idx, const HeroRow& row) {
  return store.Statement(
      "INSERT INTO heroes(user_no, idx, lv, skin) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(user_no, idx) DO UPDATE SET lv = excluded.lv, skin = excluded.skin",
      {user, idx, row.lv, row.skin});
}

// Level 0 is a real row: StoredFacts::HasSkin looks for the key, not the level, so an unlocked
// skin that was never raised must still be saved.
bool SaveSkin(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t lv) {
  return store.Statement(
      "INSERT INTO skins(user_no, idx, lv) VALUES(?1, ?2, ?3) ON CONFLICT(user_no, idx) DO UPDATE SET lv = excluded.lv",
      {user, idx, lv});
}

// A skin of 0 or less empties the slot by deleting its row, and the skill is then ignored. A
// filled slot is replaced, as the key is user and slot.
bool SaveSkinSkill(PlayerStore& store, std::int64_t user, std::int64_t slot, std::int64_t skin, std::int64_t skill) {
  if (skin <= 0) return store.Statement("DELETE FROM skin_skills WHERE user_no = ?1 AND slot = ?2", {user, slot});
  return store.Statement(
      "INSERT INTO skin_skills(user_no, slot, skin, skill) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(user_no, slot) DO UPDATE SET skin = excluded.skin, skill = excluded.skill",
      {user, slot, skin, skill});
}

// The single row per player is replaced as a whole, option steps and both skins included, so start
// from the loaded BunkerRow.
bool SaveBunker(PlayerStore& store, std::int64_t user, const BunkerRow& row) {
  return store.Statement(
      "INSERT INTO bunkers(user_no, lv, up0, up1, up2, bunker_skin, cannon_skin) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
      "ON CONFLICT(user_no) DO UPDATE SET lv = excluded.lv, up0 = excluded.up0, up1 = excluded.up1, "
      "up2 = excluded.up2, bunker_skin = excluded.bunker_skin, cannon_skin = excluded.cannon_skin",
      {user, row.lv, row.up[0], row.up[1], row.up[2], row.bunkerSkin, row.cannonSkin});
}

bool SaveShield(PlayerStore& store, std::int64_t user, std::int64_t lv) {
  return store.Statement(
      "INSERT INTO shields(user_no, lv) VALUES(?1, ?2) ON CONFLICT(user_no) DO UPDATE SET lv = excluded.lv", {user, lv});
}

bool SaveShieldSkill(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t lv) {
  return store.Statement(
      "INSERT INTO shield_skills(user_no, idx, lv) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(user_no, idx) DO UPDATE SET lv = excluded.lv",
      {user, idx, lv});
}

bool SaveDeckChoice(PlayerStore& store, std::int64_t user, std::int64_t deckIdx) {
  return store.Statement(
      "INSERT INTO deck_choice(user_no, deck_idx) VALUES(?1, ?2) "
      "ON CONFLICT(user_no) DO UPDATE SET deck_idx = excluded.deck_idx",
      {user, deckIdx});
}

// Only the equipment row changes; chips at the same position sit in deck_chips and stay until
// SaveDeckChip clears them.
bool SaveDeckEquip(PlayerStore& store, std::int64_t user, std::int64_t deckIdx, std::int64_t pos, std::int64_t item,
                   std::int64_t seq) {
  if (item <= 0)
    return store.Statement("DELETE FROM deck_equips WHERE user_no = ?1 AND deck_idx = ?2 AND pos = ?3",
                           {user, deckIdx, pos});
  return store.Statement(
      "INSERT INTO deck_equips(user_no, deck_idx, pos, item_idx, item_seq) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(user_no, deck_idx, pos) DO UPDATE SET item_idx = excluded.item_idx, item_seq = excluded.item_seq",
      {user, deckIdx, pos, item, seq});
}

// Sockets are stored from 0, while PackDecks names them from 1: slot 0 here is "slot_1" there.
bool SaveDeckChip(PlayerStore& store, std::int64_t user, std::int64_t deckIdx, std::int64_t pos, std::int64_t slot,
                  std::int64_t chip) {
  if (chip <= 0)
    return store.Statement("DELETE FROM deck_chips WHERE user_no = ?1 AND deck_idx = ?2 AND pos = ?3 AND slot = ?4",
                           {user, deckIdx, pos, slot});
  return store.Statement(
      "INSERT INTO deck_chips(user_no, deck_idx, pos, slot, chip) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(user_no, deck_idx, pos, slot) DO UPDATE SET chip = excluded.chip",
      {user, deckIdx, pos, slot, chip});
}

// The array size has to match the packs below, 1 level + 3 steps + 2 skins = 6. The cannon skin
// goes before the bunker skin, the reverse of the column order.
void PackBunker(Packer& pk, const CharacterState& s) {
  // [level, steps of options 0-2, cannon skin, bunker skin]
  pk.pack_array(6);
  pk.pack(s.bunker.lv);
  for (const std::int64_t up : s.bunker.up) pk.pack(up);
  pk.pack(s.bunker.cannonSkin);
  pk.pack(s.bunker.bunkerSkin);
}

// The length comes from the highest skill index in the tables, not from the player's rows. With
// skills 1, 2 and 4, top is 4 and five elements are sent, position 3 holding the default level 1.
// Without tables only the shield level is sent.
void PackShield(Packer& pk, const CharacterState& s, const ToolData* tables) {
  // [level, level of skill 1, of skill 2, ...]: position i is skill i.
  std::int64_t top = 0;
  if (tables != nullptr)
    for (const TShieldSkillData* skill : tables->Get_TShieldSkills())
      if (skill != nullptr) top = std::max<std::int64_t>(top, skill->Idx);
  pk.pack_array(static_cast<uint32_t>(top + 1));
  pk.pack(s.shieldLv);
  for (std::int64_t i = 1; i <= top; ++i) pk.pack(s.ShieldSkillLv(i));
}

void PackHeroes(Packer& pk, const CharacterState& s) {
  pk.pack_array(static_cast<uint32_t>(s.heroes.size()));  // [hero, level, worn skin]
  for (const auto& [idx, hero] : s.heroes) {
    pk.pack_array(3);
    pk.pack(idx);
    pk.pack(hero.lv);
    pk.pack(hero.skin);
  }
}

void PackSkins(Packer& pk, const CharacterState& s) {
  pk.pack_array(static_cast<uint32_t>(s.skins.size()));  // [skin, level]
  for (const auto& [idx, lv] : s.skins) {
    pk.pack_array(2);
    pk.pack(idx);
    pk.pack(lv);
  }
}

void PackSkinSkills(Packer& pk, const CharacterState& s) {
  pk.pack_array(static_cast<uint32_t>(s.skinSkills.size()));  // [skill, slot, skin]
  for (const auto& [slot, worn] : s.skinSkills) {
    pk.pack_array(3);
    pk.pack(worn.second);
    pk.pack(slot);
    pk.pack(worn.first);
  }
}

void PackDecks(Packer& pk, const CharacterState& s) {
  // Every open preset and any other that holds something, the chosen one marked.
  std::set<std::int64_t> shown;
  // The set removes duplicates and gives the count that must be written before the entries. With
  // preset 4 chosen and rows only for preset 1, it holds 0, 1, 2 and 4.
  for (std::int64_t d = 0; d < kOpenDeckPresets; ++d) shown.insert(d);
  shown.insert(s.deckIdx);
  for (const auto& entry : s.decks) shown.insert(entry.first);
  pk.pack_array(static_cast<uint32_t>(shown.size()));
  for (const std::int64_t d : shown) {
    const auto it = s.decks.find(d);
    // Declared outside the conditional so that the reference below stays valid for a preset
    // without rows.
    const DeckRow empty;
    const DeckRow& deck = it == s.decks.end() ? empty : it->second;
    pk.pack_map(4);
    PackText(pk, "deck_idx");
    pk.pack(d);
    PackText(pk, "choose");
    pk.pack(d == s.deckIdx ? 1 : 0);
    PackText(pk, "equip_item");
    pk.pack_map(static_cast<uint32_t>(deck.equip.size()));
    for (const auto& [pos, piece] : deck.equip) {
      PackText(pk, "equip_" + std::to_string(pos));
      pk.pack_map(2);
      PackText(pk, "item_idx");
      pk.pack(piece.first);
      PackText(pk, "item_seq");
      pk.pack(piece.second);
    }
    // Chips are keyed by (position, socket), so positions are gathered first to size the map:
    // chips at (2,0), (2,1) and (5,0) give two entries, 2 and 5. Positions without a chip are left
    // out, while an empty socket of a listed position is sent as 0.
    std::set<std::int64_t> chipPositions;
    for (const auto& entry : deck.chips) chipPositions.insert(entry.first.first);
    PackText(pk, "equip_chip");
    pk.pack_map(static_cast<uint32_t>(chipPositions.size()));
    for (const std::int64_t pos : chipPositions) {
      PackText(pk, "equip_" + std::to_string(pos));
      pk.pack_map(kChipSockets);
      for (int slot = 0; slot < kChipSockets; ++slot) {
        PackText(pk, "slot_" + std::to_string(slot + 1));
        const auto chip = deck.chips.find({pos, slot});
        pk.pack(chip == deck.chips.end() ? 0 : chip->second);
      }
    }
  }
}

void PackItemList(Packer& pk, const ToolData* tables, const std::map<std::int64_t, std::int64_t>& items, std::int64_t energyTime,
                  const EquipmentState* equipment) {
  pk.pack_array(static_cast<uint32_t>(items.size()));
  for (const auto& [idx, cnt] : items) {
    const ItemMark mark = equipment != nullptr ? equipment->Mark(idx, 0) : ItemMark{};
    // Options or refine shards mark an equipment piece. The array is then 9 long, so
    // PackPieceFields has to add exactly four elements after the common five.
    const bool piece = !mark.options.empty() || mark.refineShards > 0;
    pk.pack_array(piece ? 9 : 5);
    pk.pack(idx);
    pk.pack(0);
    pk.pack(cnt);
    pk.pack(mark.locked ? 1 : 0);
    // The table lookup takes an int, so an index outside its range is treated as unknown; a
    // narrowing cast could otherwise land on another item's record.
    const TItemInfoData* rec = tables != nullptr && idx >= 0 && idx <= std::numeric_limits<int>::max()
                                   ? tables->Get_TItemInfo(static_cast<int>(idx))
                                   : nullptr;
    // Energy is tested first and sends energyTime; a timed item repeats its count here, and
    // anything else, or an item without a record, sends 0.
    pk.pack(idx == kItemEnergy ? energyTime : rec != nullptr && IsTimedItemType(rec->Type) ? cnt : 0);
    if (piece) PackPieceFields(pk, mark);
  }
}

// Takes the first progress row of this content that has a clear and whose stage is in the tables,
// and turns the stage index into its stage number. A row whose stage has no record is passed over,
// and no match gives nothing.
std::optional<int> StoredFacts::ClearStageNo(EContentType content) const {
  for (const StageProgress& p : m_store.Stages(m_user))
    if (p.content == static_cast<std::int64_t>(content) && p.clear > 0)
      if (const TStageInfoData* stage = m_tables.Get_TStageInfo(static_cast<int>(p.clear))) return stage->StageNo;
  return std::nullopt;
}

// Asks the store at each call, unlike hero levels and skins, which come from the loaded state.
int64_t StoredFacts::ItemCnt(int item) const { return m_store.ItemCount(m_user, item); }

}  // namespace bunker_server
