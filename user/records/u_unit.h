#pragma once
// The player's heroes: level and worn costume per hero, and what the lobby asks of a hero
// (unlocked, affordable upgrades, element, level title). The table look-ups take the tables and
// the player explicitly, so a record stays a plain value that battles can copy.
#include <cstdint>
#include <map>
#include <string>

#include "tables/table_enums_battle.h"
#include "tables/table_enums_items.h"

class ToolData;
class TItemInfoData;
class TUnitInfoData;
class TUnitStatData;
class TUpgrade_UnitData;
class URecordOwner;

/// One hero of the player.
struct UUnit {
  /// Hero index (key of the hero table).
  int32_t Idx = 0;
  /// Hero level; a new record starts at 1 (GetUnitLV reports 0 while the hero is locked).
  int32_t LV = 1;
  /// Worn costume (skin index); 0 for the base look.
  int32_t Skin = 0;

  /// The hero's table record, or null.
  const TUnitInfoData* TInfo(const ToolData& td) const;
  /// The upgrade record of the hero's level, or null.
  const TUpgrade_UnitData* TUpgrade(const ToolData& td) const;
  /// The hero's own upgrade item (kind UnitUP keyed by the hero), or null.
  const TItemInfoData* TUpItem(const ToolData& td) const;
  /// The hero's stat record, or null.
  const TUnitStatData* TStat(const ToolData& td) const;
  /// Every hero shows the normal grade frame.
  EGrade Grade() const { return EGrade::Normal; }

  /// The player's level reaches the hero's unlock level (false without a table record).
  bool IsOpen(const URecordOwner& user) const;
  /// Unlocked, below the highest hero level, and the level's upgrade has a price the player
  /// holds in full.
  bool IsUpgradeAlram(const URecordOwner& user) const;
  /// Unlocked, and some skin of the hero's group can take its next level with the items held.
  bool IsSkinAlram(const URecordOwner& user) const;
  /// Heroes carry no power figure of their own.
  int64_t GetPower() const { return 0; }
  /// Critical-damage percentage the hero's level gives (the level's option value; 0 without one).
  float GetStat_LV_CriDMG_Per(const ToolData& td) const;
  /// What the next level adds to that percentage; 0 at or above the highest hero level.
  float GetNextStat_LV_CriDMG_Per_AddValue(const ToolData& td) const;
  /// The hero table record's icon; empty without a record.
  std::string GetIcon(const ToolData& td) const;
  /// The hero's element at its level, rounded halves to even; None without a stat.
  EElement GetElement(const ToolData& td) const;
  /// UI text 3006 with the hero's name as {0} and its level as {1}.
  std::string Unit_LVTitle(const ToolData& td) const;
};

/// The heroes by hero index.
using DIC_Unit = std::map<int32_t, UUnit>;
