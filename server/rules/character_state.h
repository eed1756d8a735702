#pragma once
// A player's heroes, skins, skin-skill slots, bunker, shield and deck presets as the server keeps
// them (schema step 0004), read and written inside the caller's transaction, and packed in the
// element layout the player's state answer and the deck answer give them.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "server/rules/equipment_rules_state.h"
#include "server/rules/rule_answer.h"
#include "tables/active_condition.h"

class ToolData;

namespace bunker_server {

class PlayerStore;

/// Hero skin-skill slots, and equipment positions 1 to 6 with their chip sockets.
inline constexpr int kSkinSkillSlots = 3;
inline constexpr int kEquipPositions = 6;
inline constexpr int kChipSockets = 3;
/// Deck presets; the first three are always open, the others open with a purchase.
inline constexpr int kDeckPresets = 6;
inline constexpr int kOpenDeckPresets = 3;

/// One hero that left its starting state.
struct HeroRow {
  std::int64_t lv = 1;
  std::int64_t skin = 0;  ///< worn hero skin, 0 for none
};

/// The bunker.
struct BunkerRow {
  std::int64_t lv = 1;
  std::array<std::int64_t, 3> up{0, 0, 0};  ///< option steps bought at the current level
  std::int64_t bunkerSkin = 0;
  std::int64_t cannonSkin = 0;
};

/// One deck preset: (item index, serial) per position and the chip per (position, socket).
struct DeckRow {
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> equip;
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> chips;
};

/// Everything of this area one player holds.
struct CharacterState {
  std::map<std::int64_t, HeroRow> heroes;
  std::map<std::int64_t, std::int64_t> skins;  ///< skin -> level (0 for one unlocked, not raised)
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> skinSkills;  ///< slot -> (skin, skill)
  BunkerRow bunker;
  std::int64_t shieldLv = 0;
  std::map<std::int64_t, std::int64_t> shieldSkills;  ///< skill -> level (1 when missing)
  std::int64_t deckIdx = 0;                           ///< the chosen preset
  std::map<std::int64_t, DeckRow> decks;
  EquipmentState equipment;  ///< equipment levels, item locks and option lines (schema step 0007)

  HeroRow Hero(std::int64_t idx) const;
  std::int64_t ShieldSkillLv(std::int64_t idx) const;
};

/// What a lock or unlock condition asks, answered from the player's stored state (no battle, no
/// dungeon progress kept here yet).
class StoredFacts final : public ConditionFacts {
public:
  StoredFacts(PlayerStore& store, const ToolData& tables, std::int64_t user, std::int64_t userLv,
              const CharacterState& state)
      : m_store(store), m_tables(tables), m_user(user), m_userLv(userLv), m_state(state) {}
  bool InBattle() const override { return false; }
  int UserLV() const override { return static_cast<int>(m_userLv); }
  int UnitLV(int unit) const override { return static_cast<int>(m_state.Hero(unit).lv); }
  std::optional<int> ClearStageNo(EContentType content) const override;
  bool HasSkin(int skin) const override { return m_state.skins.count(skin) > 0; }
  int64_t ItemCnt(int item) const override;
  std::optional<std::pair<int, bool>> DungeonProgress() const override { return std::nullopt; }
  int UnitRank(int) const override { return 0; }
  int CardCnt(int) const override { return 0; }

private:
  PlayerStore& m_store;
  const ToolData& m_tables;
  std::int64_t m_user;
  std::int64_t m_userLv;
  const CharacterState& m_state;
};

/// Reads it (inside Read or Write); nothing when a read failed.
std::optional<CharacterState> LoadCharacters(PlayerStore& store, std::int64_t user);

// Writes (inside Write).
bool SaveHero(PlayerStore& store, std::int64_t user, std::int64_t idx, const HeroRow& row);
bool SaveSkin(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t lv);
bool SaveSkinSkill(PlayerStore& store, std::int64_t user, std::int64_t slot, std::int64_t skin, std::int64_t skill);
bool SaveBunker(PlayerStore& store, std::int64_t user, const BunkerRow& row);
bool SaveShield(PlayerStore& store, std::int64_t user, std::int64_t lv);
bool SaveShieldSkill(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t lv);
bool SaveDeckChoice(PlayerStore& store, std::int64_t user, std::int64_t deckIdx);
/// Item index 0 clears the position.
bool SaveDeckEquip(PlayerStore& store, std::int64_t user, std::int64_t deckIdx, std::int64_t pos, std::int64_t item,
                   std::int64_t seq);
/// Chip 0 empties the socket.
bool SaveDeckChip(PlayerStore& store, std::int64_t user, std::int64_t deckIdx, std::int64_t pos, std::int64_t slot,
                  std::int64_t chip);

// Packers of the player's state answer, by element: 1 bunker, 2 shield, 3 heroes, 4 skins,
// 5 skin skills, 7 decks (6, the equipment levels, is PackEquipLevels of the equipment state).
void PackBunker(Packer& pk, const CharacterState& s);
void PackShield(Packer& pk, const CharacterState& s, const ToolData* tables);
void PackHeroes(Packer& pk, const CharacterState& s);
void PackSkins(Packer& pk, const CharacterState& s);
void PackSkinSkills(Packer& pk, const CharacterState& s);
void PackDecks(Packer& pk, const CharacterState& s);
/// The item list of the state answer and of the item reload: [index, serial, count, lock, time],
/// the energy's time being the moment its next unit counts from and a timed item's its end (which
/// its count holds; `tables` tells the timed items); with the equipment state, each
/// item's lock, and an equipment piece's option lines and refine shards after the five.
void PackItemList(Packer& pk, const ToolData* tables, const std::map<std::int64_t, std::int64_t>& items, std::int64_t energyTime,
                  const EquipmentState* equipment = nullptr);

}  // namespace bunker_server
