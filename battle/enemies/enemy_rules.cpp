/*
 * Works out an enemy's numbers from its kind's stats without touching the enemy. Base, percent and
 * flat parts go through GameValue::Calc_Stat, with the round multipliers and split-child factors
 * applied around it. Attack damage and hit steps pass through RoundDamage and so share its
 * rounding and limits.
 */
#include "battle/enemies/enemy_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/values/game_value.h"
#include "user/util/utile_class_math.h"

namespace enemy_rules {

namespace {
double Stat(const StatMng_Enemy& stat, EOptionType key) { return stat.GetStat(0, key); }
}  // namespace

int64_t RoundDamage(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact as a double; anything at or past it is held to the range.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
  // So 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(value);  // the default rounding mode: halves to even
  if (r >= kLimit) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(r);
}

double StatHP(const StatMng_Enemy& stat, RoundOp op, bool splitChild) {
  // The factor weakens the base only; a child keeps the flat part in full.
  const double k = splitChild ? 0.5 : 1.0;
  return op.hp * GameValue::Calc_Stat(Stat(stat, EOptionType::HPBase) * k, Stat(stat, EOptionType::HP_Per),
                                      Stat(stat, EOptionType::HP));
}

double Power(const StatMng_Enemy& stat, RoundOp op, bool splitChild) {
  const double k = splitChild ? 0.75 : 1.0;
  return op.atk * GameValue::Calc_Stat(Stat(stat, EOptionType::PowerBase) * k, Stat(stat, EOptionType::Power_Per),
                                       Stat(stat, EOptionType::Power));
}

float Size(const StatMng_Enemy& stat, bool splitChild) {
  double size = GameValue::Calc_Stat(Stat(stat, EOptionType::Size_Base), Stat(stat, EOptionType::Size_Per),
                                     Stat(stat, EOptionType::Size));
  if (size < 0.0) size = 1.0;
  if (splitChild) size *= 0.6;
  return static_cast<float>(size);
}

float AtkDis(const StatMng_Enemy& stat, float per, float add) {
  return static_cast<float>(GameValue::Calc_Stat(Stat(stat, EOptionType::Atk_Dis_Base),
                                                 Stat(stat, EOptionType::Atk_Dis_Per) + per,
                                                 Stat(stat, EOptionType::Atk_Dis) + add));
}

int64_t AttackDamage(double power, bool atkDown, float atkDownValue) {
  // A value of 0.3 turns a power of 200 into 140, unless ATKDOWN_MIN is above 0.7.
  if (atkDown) power *= std::max(static_cast<double>(GameValue::ATKDOWN_MIN), 1.0 - atkDownValue);
  return RoundDamage(power);
}

int HitHPStep(double hp, double maxHP) {
  const int64_t h = RoundDamage(hp);
  const int64_t g = RoundDamage(maxHP / 10.0);
  if (h <= 0 || g <= 0) return 0;
  // With MaxHP 100, 41 HP stands in step 5. The cap matters for small MaxHP: 14 of 14 HP has g = 1
  // and would count 14 steps.
  return static_cast<int>(std::min<int64_t>(Utile_Class_Math::NeedCnt(h, g), 10));
}

int Exp(bool summoned, bool splitChild, int groupCnt, bool kindSplits) {
  if (summoned) return 0;
  // Tested before kindSplits, so the last child of a splitting kind still gives its 1 and the
  // whole family counts as one kill.
  if (splitChild) return groupCnt <= 0 ? 1 : 0;
  return kindSplits ? 0 : 1;
}

}  // namespace enemy_rules
