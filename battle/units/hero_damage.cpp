/*
 * Gathers the inputs of a hero's attack damage and turns a computed damage into the final hit
 * value. Direct and area attacks share one path that adds power, multiplier, percent and flat
 * bonuses from the stats, chips, distance and dungeon state into a DmgData, with the critical
 * scaling last. The critical roll is a separate step whose result the caller passes in.
 * CalcLastDmg then works on a damage already calculated from such values, applying the last-stage
 * bonuses and the minimum of 1. Stats come from m_Stat and chance effects draw from m_Random, so
 * repeated calls can give different results.
 */
#include "battle/units/hero_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/tool_data.h"
#include "battle/values/stat_mng.h"
#include "user/util/utile_class_math.h"

namespace {
/// Rounded half to even and held to [1, INT32_MAX]; a hit never deals less than 1.
int ToHitDamage(double dmg) { return std::max(1, Utile_Class_Math::RoundToint(dmg)); }
}  // namespace

float HeroDamage::Stat(int atk, EOptionType op) const { return m_Stat.GetStat(m_Unit, atk, op); }

bool HeroDamage::CheckCri(const HeroDmgTarget* enemy, int atkno) const {
  const ChipEffects& chips = m_Stat.ChipOps.Effects;
  // With this chip a target at full health is always a critical hit, and no random number is
  // drawn.
  if (chips.CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Use && enemy != nullptr && enemy->hpRatio >= 1.0f) return true;
  const float chance = GameValue::USER_BASE_CRI + Stat(atkno, EOptionType::Cri);
  return GameValue::CheckProb_Log(m_Random, chance, 100, false, m_Unit, "크리티컬");
}

void HeroDamage::SetAtkDmgData(int atk, const HeroDmgTarget* enemy, const HeroDmgBattle& battle, DmgData& d,
                               bool isCri, bool isNoDisAtk) const {
  AddDmgData(atk, enemy, battle, d, isCri, isNoDisAtk, false);
}

void HeroDamage::SetAreaDmgData(int atk, const HeroDmgTarget* enemy, const HeroDmgBattle& battle, DmgData& d,
                                bool isCri, bool isNoDisAtk) const {
  AddDmgData(atk, enemy, battle, d, isCri, isNoDisAtk, true);
}

// Everything is added onto d, so the caller must pass a fresh record unless it wants the values to
// accumulate. The area flag swaps only the multiplier, percent and flat attack options; all other
// bonuses are shared.
void HeroDamage::AddDmgData(int atk, const HeroDmgTarget* enemy, const HeroDmgBattle& battle, DmgData& d, bool isCri,
                            bool isNoDisAtk, bool area) const {
  d.power += m_Stat.GetPower(m_Unit, atk);
  d.mula += Stat(atk, area ? EOptionType::Mulavalue_Area : EOptionType::Mulavalue);
  d.per += Stat(atk, area ? EOptionType::Area_Atk_Per : EOptionType::Atk_Per);
  d.add += Stat(atk, area ? EOptionType::Area_Atk : EOptionType::Atk);
  SetElementAtkUP(atk, d.per, d.add);

  // The condition chips of the record (card count, random, special enemy, hero count, start
  // window, enemies near the bunker, low bunker HP); the near-bunker one belongs to the distance
  // bonus, so the facts keep the target out of its reach here.
  ChipEffects::DamageFacts facts;
  facts.bunkerHpRatio = battle.bunkerHpRatio;
  facts.selectCardCnt = m_Stat.GetSelectCardCnt();
  facts.enemiesNearBunker = battle.enemiesNearBunker;
  facts.specialEnemyInPlay = battle.specialEnemyInPlay;
  facts.runTime = battle.runTime;
  facts.unitCnt = battle.unitCnt;
  d.per += m_Stat.ChipOps.Effects.GetAtkPer(facts, m_Random);
  SetDisAtkUP(enemy, isNoDisAtk, d.per);

  SetDungeonBuffAtkUP(atk, battle, d.per);
  // Must stay last: it multiplies the mula and add collected so far, and anything added later
  // would miss the critical factor. The percent part is not scaled.
  if (isCri) SetCirDmgData(atk, enemy, d.mula, d.add);
}

void HeroDamage::SetCirDmgData(int atk, const HeroDmgTarget* enemy, float& mula, float& add) const {
  const ChipEffects& chips = m_Stat.ChipOps.Effects;
  float c = 1.0f + GameValue::USER_BASE_CRIDMG + Stat(atk, EOptionType::CriDMG_Per);
  // Added before the scaling below, so flat critical damage is multiplied too: add 10 plus 5 with
  // c = 2 gives 30.
  add += Stat(atk, EOptionType::CriDMG);
  if (chips.CRIDMG_PER_UP_PROB.Use && GameValue::CheckProb(m_Random, chips.CRIDMG_PER_UP_PROB.A, 100))
    c += chips.CRIDMG_PER_UP_PROB.B;
  const auto& maxHp = chips.CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY;
  // This chip multiplies the summed factor instead of adding to it: c = 2 with Per 1.5 becomes 3.
  // A Per of 1 or less is ignored, so it cannot lower the damage.
  if (maxHp.Use && enemy != nullptr && enemy->hpRatio >= 1.0f && maxHp.Per > 1.0f) c *= maxHp.Per;
  mula *= c;
  add *= c;
}

// Distance is the absolute y of the target; x plays no part. isNoDisAtk also switches off the
// near-bunker chip, whose limit is inclusive.
void HeroDamage::SetDisAtkUP(const HeroDmgTarget* enemy, bool isNoDisAtk, float& per) const {
  if (isNoDisAtk || enemy == nullptr) return;
  const float d = std::fabs(enemy->posY);
  per += GameValue::Get_Dis_AtkPer(d);
  const auto& near = m_Stat.ChipOps.Effects.ALL_ATK_PER_UP_NEAR_BUNKER;
  if (near.Use && d <= GameValue::NEAR_BUNKER_DIS_Y) per += near.Per;
}

void HeroDamage::SetElementAtkUP(int atk, float& per, float& add) const {
  int e = static_cast<int>(m_Stat.GetElement(m_Unit));
  // An element outside Wood to Metal uses block 0. Options are found by arithmetic, three codes
  // per element: e = 2 reads 168 for percent and 167 for flat. Renumbering EOptionType would
  // silently read other options.
  if (e < static_cast<int>(EElement::Wood) || e > static_cast<int>(EElement::Metal)) e = 0;
  per += Stat(atk, static_cast<EOptionType>(162 + 3 * e));
  add += Stat(atk, static_cast<EOptionType>(161 + 3 * e));
}

void HeroDamage::SetDungeonBuffAtkUP(int atk, const HeroDmgBattle& battle, float& per) const {
  if (!battle.isDungeon) return;
  const EElement own = m_Stat.GetElement(m_Unit);
  float b = 0.0f;
  if (const float overlap = Stat(atk, EOptionType::Atk_Per_ElementOverlap); overlap != 0.0f) {
    const auto same = std::count(battle.unitElements.begin(), battle.unitElements.end(), own);
    // Two matching elements are enough, and more do not raise the bonus.
    if (same >= 2) b = overlap;
  }
  if (battle.selfIndex >= 2) b += Stat(atk, EOptionType::Atk_Per_Middle);
  if (const float other = Stat(atk, EOptionType::Atk_Per_OtherCard); other != 0.0f && m_TD != nullptr) {
    int n = 0;
    // Counts owned cards of other heroes present in unitKinds: two such cards held 3 and 2 times
    // give n = 5, so a bonus of 0.02 adds 0.1.
    for (const auto& [idx, cnt] : m_Stat.GetCardList()) {
      const TCardInfoData* card = m_TD->Get_TCardInfo(idx);
      if (card == nullptr || card->Unit == m_Unit) continue;
      if (std::find(battle.unitKinds.begin(), battle.unitKinds.end(), card->Unit) != battle.unitKinds.end()) n += cnt;
    }
    b += other * static_cast<float>(n);
  }
  // The division drops the remainder, so only full steps count: 7 attacks with a step of 3 pay
  // twice.
  b += Stat(atk, EOptionType::Atk_Per_AtkCnt) * static_cast<float>(battle.coolTimeCnt / GameValue::DUNGEON_BUFF_ATKCNT);
  b += Stat(atk, EOptionType::Atk_Per_KillCnt) * static_cast<float>(battle.killCnt / GameValue::DUNGEON_BUFF_KILLCNT);
  // Level 1 pays nothing and level 4 pays three times; max keeps level 0 from turning the bonus
  // negative.
  b += Stat(atk, EOptionType::Atk_Per_LVUP) * static_cast<float>(std::max(battle.stageLV - 1, 0));
  if (battle.stageLV >= GameValue::DUNGEON_BUFF_HPKEEP_LV && !battle.bunkerHPHalfDown)
    b += Stat(atk, EOptionType::Atk_Per_BunkerHPKeep);
  per += b;
}

// An atkno of 0 or more applies the last-damage stats and the chips, ATKNO_LASTCHIP_ONLY applies
// the chips alone, and other negative values only round. Chip bonuses multiply each other: 100
// with 0.2 and 0.1 gives 132. Without an enemy they stay zero.
int HeroDamage::CalcLastDmg(double damage, int atkno, const HeroDmgTarget* enemy) const {
  const ChipEffects& chips = m_Stat.ChipOps.Effects;
  double h = 0.0, d = 0.0, s = 0.0;
  if (enemy != nullptr) {
    if (chips.DMGLAST_PER_UP_ENEMY_HP70.Use && enemy->hpRatio > 0.7f) h = chips.DMGLAST_PER_UP_ENEMY_HP70.Per;
    if (chips.DMGLAST_PER_UP_DBUFF_ENEMY.Use && enemy->dbuffCnt > 0) d = chips.DMGLAST_PER_UP_DBUFF_ENEMY.Per;
    if (chips.DMGLAST_PER_UP_SPECIAL_ENEMY.Use && enemy->special) s = chips.DMGLAST_PER_UP_SPECIAL_ENEMY.Per;
  }
  double dmg = damage;
  if (atkno >= 0) {
    dmg = GameValue::Calc_Stat(damage, Stat(atkno, EOptionType::DMGLast_Per), Stat(atkno, EOptionType::DMGLast));
    dmg = (1.0 + h) * dmg * (1.0 + d) * (1.0 + s);
  } else if (atkno == GameValue::ATKNO_LASTCHIP_ONLY) {
    dmg = (1.0 + h) * (1.0 + d) * (1.0 + s) * damage;
  }
  return ToHitDamage(dmg);
}

// Takes the larger of the direct and area results from power and critical options only, leaving
// out chips and attack bonuses. Unlike CalcLastDmg, it sets no minimum of 1.
int HeroDamage::GetMaxCriDmg(int atk) const {
  const double power = m_Stat.GetPower(m_Unit, atk);
  const double c = GameValue::USER_BASE_CRIDMG + Stat(atk, EOptionType::CriDMG_Per);
  const double a = Stat(atk, EOptionType::CriDMG);
  const double direct = GameValue::Calc_Atk(power, Stat(atk, EOptionType::Mulavalue), c, a);
  const double area = GameValue::Calc_Atk(power, Stat(atk, EOptionType::Mulavalue_Area), c, a);
  return Utile_Class_Math::RoundToint(std::max(direct, area));
}

// Values with no target: no critical and no distance bonus. Slots 0 to 3 are direct and 4 to 7
// area, each as power, mula, per, add; readers depend on this order.
std::array<float, 8> HeroDamage::BuildPlayDmg(int atk, const HeroDmgBattle& battle) const {
  DmgData direct;
  DmgData area;
  SetAtkDmgData(atk, nullptr, battle, direct, false, true);
  SetAreaDmgData(atk, nullptr, battle, area, false, true);
  return {direct.power, direct.mula, direct.per, direct.add, area.power, area.mula, area.per, area.add};
}
