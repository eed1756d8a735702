/*
 * Computes bunker damage by summing terms into a BunkerDmgTerms and handing them to
 * GameValue::Calc_Atk. Each GetDamage function that uses terms starts from zeroed ones, lets
 * AddTerms gather power, options, element, chip effects and distance, then adds its own extras.
 * The critical step comes last because it multiplies what is already there. CalcLastDmg is a
 * separate step that takes a finished damage and applies the last-damage bonuses and the floor of
 * 1. The critical roll and some chip effects draw from the shared m_Random, so the order of calls
 * affects the random sequence.
 */
#include "battle/bunker/bunker_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/values/game_value.h"

// The limits are tested before the cast because converting an out-of-range double to an integer is
// undefined. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int64_t RoundDamage(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);  // the default rounding mode: halves to even
  constexpr double kTop = 9223372036854775807.0;  // 2^63, just outside the range
  if (r >= kTop) return std::numeric_limits<int64_t>::max();
  if (r <= -kTop) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

namespace {
// Elements 1 to 5 have option numbers in steps of three: element 2 gives 161 + 6 = 167 here and
// 168 in ElementPer. Any other element falls back to 161 and 162.
EOptionType ElementFlat(EElement e) {
  const int n = static_cast<int>(e);
  return static_cast<EOptionType>(n >= 1 && n <= 5 ? 161 + 3 * n : 161);
}
EOptionType ElementPer(EElement e) {
  const int n = static_cast<int>(e);
  return static_cast<EOptionType>(n >= 1 && n <= 5 ? 162 + 3 * n : 162);
}
}  // namespace

void BunkerDamage::SetElementAtkUP(BunkerAtk atk, BunkerDmgTerms& t) const {
  const EElement e = m_Stats.GetElement();
  t.per += m_Stats.GetStat(atk, ElementPer(e));
  t.add += m_Stats.GetStat(atk, ElementFlat(e));
}

// Uses the absolute y, so the side of the line does not matter. Without a target there is no
// distance and nothing is added.
void BunkerDamage::SetDisAtkUP(const BunkerHitTarget* enemy, bool IsNoDisAtk, BunkerDmgTerms& t) const {
  if (IsNoDisAtk || enemy == nullptr) return;
  t.per += GameValue::Get_Dis_AtkPer(std::fabs(enemy->WorldY));
}

void BunkerDamage::SetUpgradeAtkUP(BunkerDmgTerms& t) const {
  t.per += GameValue::BUNKER_UPGRADE_ATK_PER * static_cast<float>(m_Stats.UpgradeCnt);
}

// Adds onto whatever t holds, so t must start at zero for a fresh hit. The three option types
// passed in are what separates a direct attack from an area attack.
void BunkerDamage::AddTerms(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, bool IsCri,
                            bool IsNoDisAtk, EOptionType mula, EOptionType per, EOptionType add) const {
  t.power += m_Stats.GetPower(atk);
  t.mula += m_Stats.GetStat(atk, mula);
  t.per += m_Stats.GetStat(atk, per);
  t.add += m_Stats.GetStat(atk, add);
  SetElementAtkUP(atk, t);
  if (m_Effects != nullptr) {
    // The card records: the near-bunker bonus belongs to the distance term, so it is off with it.
    ChipEffects::DamageFacts facts = Battle;
    // Works on a copy, so the caller's Battle facts keep their own distance.
    facts.targetDisY = (IsNoDisAtk || enemy == nullptr) ? std::numeric_limits<float>::max() : std::fabs(enemy->WorldY);
    t.per += m_Effects->GetAtkPer(facts, m_Random);
  }
  SetDisAtkUP(enemy, IsNoDisAtk, t);
  t.per += m_Stats.GetStat(atk, EOptionType::Atk_Per_Middle);
  const float k = m_Stats.GetStat(atk, EOptionType::Atk_Per_KillCnt);
  // A negative kill count is treated as 0.
  if (k != 0.0f) t.per += k * static_cast<float>(std::max(0, TotalKills) / GameValue::DUNGEON_BUFF_KILLCNT);
  // Has to stay last: the critical factor multiplies mula and add, so a flat bonus added after it
  // would miss the factor. The GetDamage functions pass IsCri as false and do this step themselves
  // once their extras are in.
  if (IsCri) SetCirDmgData(atk, enemy, t, 0.0f);
}

void BunkerDamage::SetAtkDmgData(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, bool IsCri,
                                 bool IsNoDisAtk) const {
  AddTerms(atk, enemy, t, IsCri, IsNoDisAtk, EOptionType::Mulavalue, EOptionType::Atk_Per, EOptionType::Atk);
}

void BunkerDamage::SetAreaDmgData(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t, bool IsCri,
                                  bool IsNoDisAtk) const {
  AddTerms(atk, enemy, t, IsCri, IsNoDisAtk, EOptionType::Mulavalue_Area, EOptionType::Area_Atk_Per,
           EOptionType::Area_Atk);
}

// Scales mula and add but leaves per alone, and must run once per hit since a second call would
// multiply again. With a base of 0.5 and a CriDMG_Per of 0.25, c is 1.75; a flat bonus of 6 plus a
// CriDMG of 4 then becomes 17.5.
void BunkerDamage::SetCirDmgData(BunkerAtk atk, const BunkerHitTarget* enemy, BunkerDmgTerms& t,
                                 float addper) const {
  float c = 1.0f + GameValue::USER_BASE_CRIDMG + addper + m_Stats.GetStat(atk, EOptionType::CriDMG_Per);
  t.add += m_Stats.GetStat(atk, EOptionType::CriDMG);
  if (m_Effects != nullptr) {
    const ChipPair& prob = m_Effects->CRIDMG_PER_UP_PROB;
    // The random draw is made only when the record is in use. Its bonus is added to the factor,
    // while the full-HP record below multiplies the result.
    if (prob.Use && GameValue::CheckProb(m_Random, prob.A, 100)) c += prob.B;
    const ChipPer& full = m_Effects->CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY;
    // A Per of 1 or less is ignored, so this record can only raise the factor.
    if (full.Use && enemy != nullptr && enemy->HpRatio >= 1.0f && full.Per > 1.0f) c *= full.Per;
  }
  t.mula *= c;
  t.add *= c;
}

// With the full-HP record in use, a target at full health is always critical, and this returns
// before any random number is drawn.
bool BunkerDamage::CheckCri(const BunkerHitTarget* enemy, BunkerAtk atkno, bool isSteam, float addcri) const {
  if (m_Effects != nullptr && m_Effects->CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Use && enemy != nullptr &&
      enemy->HpRatio >= 1.0f)
    return true;
  float chance = GameValue::USER_BASE_CRI + m_Stats.GetStat(atkno, EOptionType::Cri) + addcri;
  if (isSteam) chance += m_Stats.GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::Cri);
  return GameValue::CheckProb_Log(m_Random, chance, 100, true, static_cast<int>(atkno), "크리티컬");
}

// Steam bonuses are read with GetOnlyAtkStat on top of the main attack's own, and go in before the
// critical step so that their flat part is multiplied too. The factor mul scales the finished
// damage before rounding, not after.
int64_t BunkerDamage::GetDamage_Main(const BunkerHitTarget* enemy, bool IsCri, bool isSteam, float mul) const {
  BunkerDmgTerms t;
  SetAtkDmgData(BunkerAtk::Main, enemy, t, false, false);
  SetUpgradeAtkUP(t);
  if (isSteam) {
    t.per += m_Stats.GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::Atk_Per);
    t.add += m_Stats.GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::Atk);
    if (IsCri) {
      t.add += m_Stats.GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::CriDMG);
      SetCirDmgData(BunkerAtk::Main, enemy, t, m_Stats.GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::CriDMG_Per));
    }
  } else if (IsCri) {
    SetCirDmgData(BunkerAtk::Main, enemy, t, 0.0f);
  }
  return RoundDamage(GameValue::Calc_Atk(t.power, t.mula, t.per, t.add) * static_cast<double>(mul));
}

// Takes the area options and adds the upgrade stats on top, again before the critical step.
double BunkerDamage::GetDamage_Explosion(const BunkerHitTarget* enemy, bool IsCri, EElement& atkele) const {
  atkele = m_Stats.GetElement();
  BunkerDmgTerms t;
  SetAreaDmgData(BunkerAtk::Explosion, enemy, t, false, false);
  SetUpgradeAtkUP(t);
  t.per += m_Stats.GetUpgradeStat(EOptionType::Atk_Per);
  if (IsCri) SetCirDmgData(BunkerAtk::Explosion, enemy, t, m_Stats.GetUpgradeStat(EOptionType::CriDMG_Per));
  return GameValue::Calc_Atk(t.power, t.mula, t.per, t.add);
}

double BunkerDamage::GetDamage_Shield_Wave(const BunkerHitTarget* enemy) const {
  BunkerDmgTerms t;
  SetAtkDmgData(BunkerAtk::Shield_Wave, enemy, t, false, true);
  // The gathered t.mula is left out and 1.0 passed in its place. The true given for IsNoDisAtk
  // above turns off the distance term.
  return GameValue::Calc_Atk(t.power, 1.0, t.per, t.add);
}

// Uses bare power with no bonuses: power 200 and per 150 give 300.
double BunkerDamage::GetDamage_ShieldSkill(float per) const {
  return static_cast<double>(m_Stats.GetPower(BunkerAtk::Main)) * per / 100.0;
}

int64_t BunkerDamage::CalcLastDmg(double damage, int atkno, const BunkerHitTarget* enemy) const {
  if (atkno >= 0) {
    const double p = m_Stats.GetStat(atkno, EOptionType::DMGLast_Per);
    const double a = m_Stats.GetStat(atkno, EOptionType::DMGLast);
    double h = 0.0, d = 0.0, s = 0.0;
    if (m_Effects != nullptr && enemy != nullptr) {
      if (m_Effects->DMGLAST_PER_UP_ENEMY_HP70.Use && enemy->HpRatio > 0.7f) h = m_Effects->DMGLAST_PER_UP_ENEMY_HP70.Per;
      if (m_Effects->DMGLAST_PER_UP_DBUFF_ENEMY.Use && enemy->DbuffCnt > 0) d = m_Effects->DMGLAST_PER_UP_DBUFF_ENEMY.Per;
      if (m_Effects->DMGLAST_PER_UP_SPECIAL_ENEMY.Use && enemy->Grade != EEnemyGrade::Normal)
        s = m_Effects->DMGLAST_PER_UP_SPECIAL_ENEMY.Per;
    }
    damage = (1.0 + h) * GameValue::Calc_Stat(damage, p, a) * (1.0 + d) * (1.0 + s);
  }
  // Zero, negative and NaN damage all end up as 1 here.
  return std::max<int64_t>(1, RoundDamage(damage));
}

// Evaluates the formula once with the direct multiplier and once with the area one and keeps the
// larger. Only power and the critical options go in; attack percentages, element, distance and
// chip effects do not, and nothing is rolled.
int64_t BunkerDamage::GetMaxCriDmg(BunkerAtk atk) const {
  const double power = m_Stats.GetPower(atk);
  const double c = GameValue::USER_BASE_CRIDMG + m_Stats.GetStat(atk, EOptionType::CriDMG_Per);
  const double a = m_Stats.GetStat(atk, EOptionType::CriDMG);
  const double one = GameValue::Calc_Atk(power, m_Stats.GetStat(atk, EOptionType::Mulavalue), c, a);
  const double area = GameValue::Calc_Atk(power, m_Stats.GetStat(atk, EOptionType::Mulavalue_Area), c, a);
  return RoundDamage(std::max(one, area));
}
