#pragma once
// How much damage each bunker attack deals, whether it is critical, and the bunker's last step
// on every damage it deals. Works on the bunker's stats, the player's chip effect records and
// a few facts of the target and the battle, so it runs without a map.
#include <cstdint>

#include "battle/bunker/bunker_stats.h"
#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"
#include "battle/values/chip_effects.h"

namespace engine {
class Random;
}

/// What a damage formula needs to know of its target.
struct BunkerHitTarget {
  /// The target's world y (its distance from the bunker's line).
  float WorldY = 0.0f;
  /// HP over max HP.
  float HpRatio = 1.0f;
  EEnemyGrade Grade = EEnemyGrade::Normal;
  /// Debuffs it carries.
  int DbuffCnt = 0;
};

/// The four running values of one damage: power, multiplier, percentage bonus, flat bonus.
struct BunkerDmgTerms {
  float power = 0.0f;
  float mula = 0.0f;
  float per = 0.0f;
  float add = 0.0f;
};

/// Rounded to the nearest integer (halves to even) and held to the 64-bit range; NaN gives 0.
int64_t RoundDamage(double value);

/// The bunker's damage formulas.
class BunkerDamage {
public:
  /// `effects` may be null (no chip effects); all three must outlive the object.
  BunkerDamage(const BunkerStats& stats, const ChipEffects* effects, engine::Random& random)
      : m_Stats(stats), m_Effects(effects), m_Random(random) {}

  /// Facts of the battle for the condition records; the caller refreshes them before a hit.
  ChipEffects::DamageFacts Battle;
  /// The player's kills so far, all grades.
  int TotalKills = 0;

  /// Adds one attack's terms (main-attack options).
  void SetAtkDmgData(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, bool IsCri,
                     bool IsNoDisAtk) const;
  /// Adds one attack's terms (area options).
  void SetAreaDmgData(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, bool IsCri,
                      bool IsNoDisAtk) const;
  /// The critical step: multiplies mula and add by the critical factor.
  void SetCirDmgData(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, float addper) const;
  void SetElementAtkUP(BunkerAtk atk, BunkerDmgTerms& t) const;
  void SetDisAtkUP(const BunkerHitTarget* enemy, bool IsNoDisAtk, BunkerDmgTerms& t) const;
  void SetUpgradeAtkUP(BunkerDmgTerms& t) const;

  /// The critical roll of a hit with attack number `atkno`.
  bool CheckCri(const BunkerHitTarget* enemy, BunkerAtk atkno, bool isSteam, float addcri) const;

  /// Main, side and split bullet damage, rounded (halves to even) without a 32-bit limit.
  int64_t GetDamage_Main(const BunkerHitTarget* enemy, bool IsCri, bool isSteam, float mul) const;
  /// Explosion damage (not rounded); `atkele` gets the bunker's element.
  double GetDamage_Explosion(const BunkerHitTarget* enemy, bool IsCri, EElement& atkele) const;
  /// Shield-wave damage: multiplier 1, no distance term, never critical.
  double GetDamage_Shield_Wave(const BunkerHitTarget* enemy) const;
  /// Power (attack 0) × per / 100.
  double GetDamage_ShieldSkill(float per) const;

  /// The last step on every damage from the bunker: last-damage options and the card bonuses
  /// for attack numbers 0 and up, then rounded; at least 1, never wrapped past 32 bits.
  int64_t CalcLastDmg(double damage, int atkno, const BunkerHitTarget* enemy) const;
  /// The largest critical hit of `atk` (the cap of the one-more-hit card).
  int64_t GetMaxCriDmg(BunkerAtk atk) const;

private:
  void AddTerms(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, bool IsCri, bool IsNoDisAtk,
                EOptionType mula, EOptionType per, EOptionType add) const;

  const BunkerStats& m_Stats;
  const ChipEffects* m_Effects;
  engine::Random& m_Random;
};
