#pragma once
// The headquarters shield: its level and the levels of its skills, and the figures a battle and
// the shield screens read from them. While the shield content is locked the shield gives nothing.
#include <cstdint>
#include <map>

#include "tables/table_enums_options.h"

class URecordOwner;

/// The player's shield.
struct UShield {
  /// Hit points every shield has on top of its levels' hit points.
  static constexpr int32_t DefaultAddHP = 250;
  /// Shield skill whose value raises the defence in percent.
  static constexpr int32_t DEF_SKILL_IDX = 3;

  /// Shield level; 0 until the server says otherwise.
  int32_t LV = 0;
  /// Skill levels by skill index.
  std::map<int32_t, int32_t> SkillLv;

  /// The skill's level; a skill without an entry is stored at level 1 first.
  int32_t GetSkillLv(int32_t idx);
  /// Sum of the option over the shield levels up to LV; 0 while locked.
  int32_t GetStat(const URecordOwner& user, EOptionType type) const;
  /// Sum over the skills open at LV of v (v + 1) / 2, v the skill's level (at least 1), in percent.
  int32_t GetSkillBonus(const URecordOwner& user) const;
  /// (bonus + 100) x (HP stat + 250) / 100, rounded halves to even; 0 while locked.
  int64_t GetHp(const URecordOwner& user) const;
  /// The hit points the skill bonus adds; 0 while locked.
  int64_t GetSkillBonusHp(const URecordOwner& user) const;
  /// Defence stat raised by the defence skill's percentage.
  float GetDef(const URecordOwner& user) const;
  /// The skill's value at its level (at least 1); 0 while locked, for a missing skill or one not
  /// open at LV.
  float GetSkillValue(const URecordOwner& user, int32_t idx) const;

  /// Stored level of a skill counted as at least 1.
  int32_t SkillLevelOrOne(int32_t idx) const;
  /// (a / 100) rounded to the nearest integer, halves to even, without floating point.
  static int64_t DivideBy100HalfEven(int64_t a);
};
