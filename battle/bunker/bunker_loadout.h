#pragma once
// The bunker's set-up turns the player's whole loadout into battle stats: its level table and
// upgrades, every hero's level table, equipment, chips, boosters, skins, skin skills, the
// shield and the dungeon buffs are written into the player's stat manager as options.
#include <map>
#include <vector>

#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"
#include "battle/values/battle_info.h"

class ToolData;
class StatMng_Player;
class TStageInfoData;
struct OptionInfo;

/// Where the set-up's options go: the battle manager's option and chip operations.
class BunkerOptionSink {
public:
  virtual ~BunkerOptionSink() = default;
  /// Applies one option by its type (actions below 100, stats from 100).
  virtual void SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) = 0;
  /// Applies every option of a chip option.
  virtual void UseChipOp(StatMng_Player& stat, int optionIdx) = 0;
  void SetOp(StatMng_Player& stat, const OptionInfo& op);
};

/// Options straight into the stat manager, for battles without a battle manager (tests, the
/// bench): the stat types, sub attacks, card resets, start card levels and rank-up chances;
/// card picks need a battle manager and are dropped.
class DirectOptionSink : public BunkerOptionSink {
public:
  explicit DirectOptionSink(const ToolData& td) : m_TD(td) {}
  void SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) override;
  void UseChipOp(StatMng_Player& stat, int optionIdx) override;
  using BunkerOptionSink::SetOp;

private:
  const ToolData& m_TD;
};

/// The shield's figures from its level and skill levels; all 0 while the shield is locked.
struct BunkerShieldFigures {
  /// The shield's hit points: round((skill bonus + 100) × (HP stat + 250) / 100).
  static int GetHp(const ToolData& td, int shieldLV, const std::map<int, int>& skillLv, bool open);
  /// The shield's defence, raised by skill 3's percentage.
  static float GetDef(const ToolData& td, int shieldLV, const std::map<int, int>& skillLv, bool open);
  /// A skill's value at the player's level (at least 1); 0 when locked or not open at the level.
  static float GetSkillValue(const ToolData& td, int shieldLV, const std::map<int, int>& skillLv, int idx,
                             bool open);
};

/// What the set-up reads besides the tables.
struct BunkerLoadoutInput {
  /// The player's battle snapshot (its level, bunker level, chips, equipment, skins, buffs ...).
  const BattleInfo::PlayerInfo* Player = nullptr;
  /// Steps bought per upgrade option at the bunker's current level, as the server sent them.
  std::vector<int> Upgrade;
  /// Level of each equipment position; a missing position is level 0.
  std::map<EEquipType, int> EquipLV;
  /// The stage record, or null.
  const TStageInfoData* Stage = nullptr;
  /// Whether the shield content is open for the player.
  bool ShieldOpen = true;
};

/// What the set-up leaves for the bunker itself.
struct BunkerLoadoutResult {
  /// Sums of the upgrade options of attack 0, by type.
  std::map<EOptionType, float> UpgradeStat;
  /// Upgrade steps taken.
  int UpgradeCnt = 0;
  /// The rounded hero-slot option (0: no change of the slot count).
  int UnitSlot = 0;
};

/// Writes the loadout into `stat` (which must be fresh: options add up, so applying twice
/// counts twice). Missing records skip their entry.
BunkerLoadoutResult ApplyBunkerLoadout(const ToolData& td, const BunkerLoadoutInput& in, StatMng_Player& stat,
                                       BunkerOptionSink& sink);
