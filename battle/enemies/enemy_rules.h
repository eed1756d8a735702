#pragma once
// The enemy's numbers as plain functions of the kind's stats: hit points, power, size and reach,
// the damage of one attack, the tenth-of-HP hit steps and the experience of a kill. The enemy
// object and the tests share them.
#include <cstdint>

#include "tables/stage_tables.h"
#include "battle/values/stat_mng_enemy.h"

namespace enemy_rules {

/// Halves to even, held to the 64-bit range (NaN gives 0). Damage past 2^31 is a real case: the
/// game shows units up to "Oc" and keeps 64-bit totals.
int64_t RoundDamage(double value);

/// Round multipliers, 1 and 1 when the enemy has none.
struct RoundOp {
  double hp = 1.0;
  double atk = 1.0;
  static RoundOp From(const TStageInfoData::EnemyRoundOP* op) {
    return op ? RoundOp{op->HP, op->ATK} : RoundOp{};
  }
};

/// TOp.HP × Calc_Stat(HPBase × k, HP_Per, HP); k = 0.5 for a split child.
double StatHP(const StatMng_Enemy& stat, RoundOp op, bool splitChild);
/// TOp.ATK × Calc_Stat(PowerBase × k, Power_Per, Power); k = 0.75 for a split child.
double Power(const StatMng_Enemy& stat, RoundOp op, bool splitChild);
/// Calc_Stat(Size_Base, Size_Per, Size), 1 when negative, × 0.6 for a split child.
float Size(const StatMng_Enemy& stat, bool splitChild);
/// Calc_Stat(Atk_Dis_Base, Atk_Dis_Per + per, Atk_Dis + add).
float AtkDis(const StatMng_Enemy& stat, float per, float add);

/// Damage of one attack: power, weakened under attack-down (atkDownValue, none: 0) to no less
/// than ATKDOWN_MIN of it, rounded and held to 64 bits.
int64_t AttackDamage(double power, bool atkDown, float atkDownValue);

/// The tenth-of-HP step an HP value stands in: ceil(h / g) with h = round(HP) and
/// g = round(MaxHP / 10), 0 when either is 0.
int HitHPStep(double hp, double maxHP);

/// Experience of a kill: 0 for a summoned enemy; a split child gives 1 only as the last of its
/// group; otherwise 0 for a kind that splits on death and 1 for one that does not.
int Exp(bool summoned, bool splitChild, int groupCnt, bool kindSplits);

}  // namespace enemy_rules
