/*
 * Turns chip options into standing battle effects and answers the battle's questions about them.
 * ChipOptions counts an option by its number and hands it to SetData, which picks a record by
 * number range and merges the values by that record's own rule: sum, largest, smallest or better
 * buff. Later calls read those records; the shield-wave, reflection, low-HP, volley and burn
 * records also keep running state that the calls advance. The methods that take battle objects
 * turn the records into buffs, further hits and recovery.
 */
#include "battle/values/chip_effects.h"

#include <algorithm>
#include <cmath>

#include "tables/tool_data.h"
#include "battle/values/game_value.h"
#include "battle/units/battle_obj_base.h"
#include "user/util/utile_class_math.h"

// Use is tested first, so a record that is off draws nothing and leaves later rolls unchanged. A
// Prob of 0.25 succeeds when the draw from 0 to 100 falls below 25.
bool ChipProb::Roll(engine::Random& random) const { return Use && GameValue::CheckProb(random, Prob, 100); }

// The comparisons are strict, so on a tie the buff already held stays. Only the pointer is kept,
// so the table record must outlive this one.
bool ChipBuff::Offer(const TBuffInfoData* buff, Keep keep) {
  if (buff == nullptr) return false;  // a number without a buff record changes nothing
  bool better = Buff == nullptr;
  if (!better) {
    switch (keep) {
      case Keep::ProbLarger: better = buff->Prob > Buff->Prob; break;
      case Keep::FirstValueLarger: better = buff->Value[0] > Buff->Value[0]; break;
      case Keep::TimeLarger: better = buff->Time > Buff->Time; break;
      // Both must grow: against a held value of 0.2 for 3 seconds, 0.5 for 2 seconds is refused.
      // What ends up held can therefore depend on the order of the offers.
      case Keep::FirstValueAndTimeLarger: better = buff->Value[0] > Buff->Value[0] && buff->Time > Buff->Time; break;
    }
  }
  if (better) Buff = buff;
  return better;
}

namespace {
using Keep = ChipBuff::Keep;
void Add(ChipPer& r, float x) {
  r.Use = true;
  r.Per += x;
}
void Max(ChipProb& r, float x) {
  r.Use = true;
  r.Prob = std::max(r.Prob, x);
}
void MaxCnt(ChipCnt& r, int n) {
  r.Use = true;
  r.Cnt = std::max(r.Cnt, n);
}
// Both halves sum, so for ALL_ATK_PER_UP_RANDOM two options of 0.1 to 0.3 give a draw from 0.2 to
// 0.6.
void AddPair(ChipPair& r, float x, float y) {
  r.Use = true;
  r.A += x;
  r.B += y;
}
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

// Range ends are included and at most one branch runs; a number in no range changes nothing. A
// missing value counts as 0. The rounded nx and ny serve options whose value is a count or a buff
// number; UNIT_SUNSHANGXIANG_USE_BUFF_STOP takes its buff number from the second value, the other
// buff records from the first.
void ChipEffects::SetData(const ToolData& td, const TItemOptionInfoData& op) {
  const float x = op.Options.size() > 0 ? op.Options[0].Value : 0.0f;
  const float y = op.Options.size() > 1 ? op.Options[1].Value : 0.0f;
  const int nx = Utile_Class_Math::RoundToint(x);
  const int ny = Utile_Class_Math::RoundToint(y);
  const int i = op.Idx;
  auto buff = [&](int n) { return td.Get_TBuffInfo(n); };

  if (In(i, 142, 148)) Add(ALL_ATK_PER_UP_BUNKER_HP30, x);
  else if (In(i, 42, 44)) AddPair(ALL_ATK_PER_UP_CARDCNT, x, y);
  else if (In(i, 164, 170)) Add(ALL_ATK_PER_UP_NEAR_BUNKER, x);
  else if (In(i, 126, 129)) Add(ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT, x);
  else if (In(i, 55, 58)) Add(ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY, x);
  else if (In(i, 45, 49)) AddPair(ALL_ATK_PER_UP_RANDOM, x, y);
  else if (In(i, 105, 111)) Add(ALL_ATK_PER_UP_START_2MIN, x);
  else if (In(i, 67, 70)) Add(ALL_ATK_PER_UP_UNIT_CNT, x);
  else if (In(i, 203, 205)) BUNKER_ATK_MAIN_STOP.Offer(buff(nx), Keep::ProbLarger);
  else if (In(i, 209, 211)) {
    BUNKER_SHIELD_WAVE_HP_PER.Use = true;
    // Per starts at 1 and the smallest share wins, because a smaller share of max HP means more
    // frequent waves.
    BUNKER_SHIELD_WAVE_HP_PER.Per = std::min(BUNKER_SHIELD_WAVE_HP_PER.Per, x);
  } else if (In(i, 206, 207)) Add(BUNKER_STEAM_CNT_ENEMY_DIE, x);
  else if (In(i, 212, 214)) Add(m_COOLTIME_DOWN_BUNKER_SHIELD_WAVE_ENEMY_DIE, x);
  else if (In(i, 71, 73)) Max(COOLTIME_INIT_UNIT_ATK_PROB, x);
  else if (In(i, 31, 32)) {
    CRIDMG_PER_UP_PROB.Use = true;
    // Each half keeps its own maximum: (0.2, 0.5) and (0.3, 0.4) leave 0.3 and 0.5, a pair neither
    // option had.
    CRIDMG_PER_UP_PROB.A = std::max(CRIDMG_PER_UP_PROB.A, x);
    CRIDMG_PER_UP_PROB.B = std::max(CRIDMG_PER_UP_PROB.B, y);
  } else if (In(i, 33, 34)) {
    CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Use = true;
    CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Per = std::max(CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Per, x);
  } else if (In(i, 149, 152)) Add(DEF_PER_UP_BUNKER_HP20, x);
  else if (In(i, 91, 97)) Add(DMGLAST_PER_UP_DBUFF_ENEMY, x);
  else if (In(i, 83, 90)) Add(DMGLAST_PER_UP_ENEMY_HP70, x);
  else if (In(i, 98, 104)) Add(DMGLAST_PER_UP_SPECIAL_ENEMY, x);
  else if (In(i, 119, 125)) Max(ELEMENT_DEF_PROB_IGNORE, x);
  else if (In(i, 157, 163)) {
    auto& r = IMMUNITY_CNT_REFLECTION_DMG50;
    r.Use = true;
    // Charges sum and the count refills to the new maximum: with 1 of 3 left, an option of 2
    // leaves 5 of 5.
    r.Max += nx;
    r.Cnt = r.Max;
    r.Per += GameValue::BUNKER_REFLECTION_ATK_PER;
  } else if (In(i, 153, 156)) {
    IMMUNITY_TIME_HP25.Use = true;
    IMMUNITY_TIME_HP25.Time = std::max(IMMUNITY_TIME_HP25.Time, x);
    // Clears the started mark too, so after a merge the window can open even if it had run out
    // before.
    IMMUNITY_TIME_HP25.CheckTime.Reset();
  } else if (In(i, 130, 131)) AddPair(ONE_MOER_DMG_ATK_ENEMY, x, y);
  else if (In(i, 28, 30)) AddPair(ONE_MOER_DMG_CRI_ATK_ENEMY, x, y);
  else if (In(i, 176, 179)) Add(RECOVERY_HP_ENEMY_DIE, x);
  else if (In(i, 171, 175)) Add(RECOVERY_HP_SELECT_CARD, x);
  else if (In(i, 180, 186)) Add(RECOVERY_HP_SPECIAL_ENEMY_DIE, x);
  else if (i == 362) {
    UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET.Use = true;
    UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET.Per = std::max(UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET.Per, x);
  } else if (In(i, 360, 361)) MaxCnt(UNIT_CAOCAO_USE_MAIN_REFLEX_SLOW_TARGET, nx);
  else if (In(i, 357, 359)) Max(UNIT_CAOCAO_USE_SUB_PROB_ADD_CNT, x);
  else if (i == 250) UNIT_DIANWEI_BUFF_CHANGE_FIRE_MAXHP.Offer(buff(nx), Keep::FirstValueLarger);
  else if (In(i, 246, 249)) UNIT_DIANWEI_USE_BUFF_FIRE.Offer(buff(nx), Keep::TimeLarger);
  else if (In(i, 253, 254)) Max(UNIT_DIANWEI_USE_MAIN_PROB_TARGET_POS, x);
  else if (In(i, 242, 245)) MaxCnt(UNIT_DIANWEI_USE_SUB_ENEMY_DIE, nx);
  else if (i == 461) {
    auto& r = UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC;
    r.Use = true;
    r.Add = std::max(r.Add, x);
    r.Max = std::max(r.Max, y);
    r.CheckTime.Reset();
  } else if (In(i, 458, 460)) m_UNIT_DIAOCHAN_USE_DEFDOWN_DEFDOWN_TARGET_AREA.Offer(buff(nx), Keep::FirstValueLarger);
  else if (In(i, 468, 469)) MaxCnt(m_UNIT_DIAOCHAN_USE_ZHAOYUN_SUB_STOP_TARGET, nx);
  else if (In(i, 338, 339)) Max(UNIT_GUANYU_USE_SUB_PROB_ADD_CNT, x);
  else if (In(i, 404, 406)) Max(UNIT_LIUBEI_MAIN_PROB_UPGRADE_1, x);
  else if (In(i, 409, 411)) UNIT_LIUBEI_USE_BUFF_RECOVERYDOWN.Offer(buff(nx), Keep::FirstValueAndTimeLarger);
  else if (In(i, 407, 408)) Max(UNIT_LIUBEI_USE_PULSEWAVE_PROB, x);
  else if (In(i, 371, 374)) AddPair(UNIT_LUBU_MAIN_ATK_PER_UP_ROT_STATE, x, y);
  else if (In(i, 383, 384)) Add(UNIT_LUBU_USE_AREA_ATK_MAIN_HIT_CNT, x);
  else if (i == 387) m_UNIT_LUBU_USE_ATK_MAIN_CASTING_RATIO_SPLIT.Use = true;
  else if (In(i, 421, 424)) UNIT_SUNSHANGXIANG_USE_BUFF_STOP.Offer(buff(ny), Keep::TimeLarger);
  else if (In(i, 428, 432)) {
    // Unlike the other chance records this one sums, so several options can reach 1 or more, where
    // CheckProb succeeds on any draw.
    UNIT_SUNSHANGXIANG_USE_MAIN_ADD_PROB.Use = true;
    UNIT_SUNSHANGXIANG_USE_MAIN_ADD_PROB.Prob += x;
  } else if (In(i, 442, 443)) Max(UNIT_XIAHOUDUN_ONE_MORE_PROB, x);
  else if (i == 316) UNIT_ZHANGFEI_BUFF_FIRE_MAXHP.Offer(buff(nx), Keep::FirstValueLarger);
  else if (In(i, 314, 315)) {
    auto& r = UNIT_ZHANGFEI_USE_SUB_PIRECING_MAIN_CNT;
    r.Use = true;
    // INT_MAX stands for no option yet, so the first one sets the interval and later ones can only
    // shorten it.
    r.Cnt = std::min(r.Cnt, nx);
    r.Check = 0;
  } else if (In(i, 291, 293)) UNIT_ZHAOYUN_USE_BUFF_SLOW.Offer(buff(nx), Keep::TimeLarger);
  else if (In(i, 294, 295)) MaxCnt(UNIT_ZHAOYUN_USE_SUB_4SEC, nx);
}

// Bonuses are fractions that add up. With 0.1 for low bunker HP and 0.02 per unit, 4 units give
// 0.18 at a bunker ratio of 0.29 but 0.08 at exactly 0.3, as that test is strict.
float ChipEffects::GetAtkPer(const DamageFacts& f, engine::Random& random) const {
  float per = 0.0f;
  if (ALL_ATK_PER_UP_BUNKER_HP30.Use && f.bunkerHpRatio < 0.3f) per += ALL_ATK_PER_UP_BUNKER_HP30.Per;
  if (ALL_ATK_PER_UP_CARDCNT.Use)
    per += ALL_ATK_PER_UP_CARDCNT.A + ALL_ATK_PER_UP_CARDCNT.B * static_cast<float>(f.selectCardCnt);
  if (ALL_ATK_PER_UP_NEAR_BUNKER.Use && f.targetDisY <= GameValue::NEAR_BUNKER_DIS_Y)
    per += ALL_ATK_PER_UP_NEAR_BUNKER.Per;
  if (ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT.Use)
    per += ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT.Per * static_cast<float>(f.enemiesNearBunker);
  if (ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY.Use && f.specialEnemyInPlay) per += ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY.Per;
  // Each call draws anew, so a second call for the same hit would change both the bonus and the
  // rolls after it.
  if (ALL_ATK_PER_UP_RANDOM.Use) per += random.Range(ALL_ATK_PER_UP_RANDOM.A, ALL_ATK_PER_UP_RANDOM.B);
  if (ALL_ATK_PER_UP_START_2MIN.Use && f.runTime < ALL_ATK_PER_UP_START_2MIN_Time)
    per += ALL_ATK_PER_UP_START_2MIN.Per;
  if (ALL_ATK_PER_UP_UNIT_CNT.Use) per += ALL_ATK_PER_UP_UNIT_CNT.Per * static_cast<float>(f.unitCnt);
  return per;
}

// Counts whole steps of lost HP, less the waves already started. With max HP 1000 and Per 0.2 a
// step is 200: at 550 HP the loss of 450 holds two steps and returns 2; at 350 HP it holds three
// and returns 1.
int ChipEffects::UseShieldWave(float maxHP, float hp) {
  auto& r = BUNKER_SHIELD_WAVE_HP_PER;
  if (!r.Use) return 0;
  // A GapHP of -1 means not computed yet; the step is then fixed from the max HP of this call.
  if (r.GapHP < 0) r.GapHP = Utile_Class_Math::RoundToint(maxHP * r.Per);
  // A step that rounds to 0 HP starts no waves and must not reach the division below.
  if (r.GapHP <= 0) return 0;
  const int w = static_cast<int>(std::floor((maxHP - hp) / static_cast<float>(r.GapHP)));
  if (w <= r.BValue) return 0;  // healing never re-arms waves
  const int start = w - r.BValue;
  r.BValue = w;
  return start;
}

bool ChipEffects::UseReflection() {
  auto& r = IMMUNITY_CNT_REFLECTION_DMG50;
  if (!r.Use || r.Cnt <= 0) return false;
  --r.Cnt;
  return true;
}

// Once the window is open the HP ratio no longer matters, so recovering above a quarter does not
// close it.
void ChipEffects::UseLowHpImmunity(float hpRatio, float delta) {
  auto& r = IMMUNITY_TIME_HP25;
  if (!r.Use) return;
  if (r.CheckTime.IsStarted()) {
    r.CheckTime.Step(delta);  // a run-out window stays run out: once per battle
  } else if (hpRatio < 0.25f && r.Time > 0.0f) {
    r.CheckTime.Start(r.Time);
    // The opening frame already counts: a Time of 3 with a delta of 0.5 leaves 2.5.
    r.CheckTime.Step(delta);
  }
}

bool ChipEffects::IsImmunity() const { return IMMUNITY_TIME_HP25.Use && IMMUNITY_TIME_HP25.CheckTime.IsRunning(); }

// With Cnt 3 the first three calls raise Check to 3 and return false; the fourth passes Cnt, fires
// and sets Check to 1. From there it fires on every third call: the seventh, the tenth and so on.
bool ChipEffects::UsePiercingVolley() {
  auto& r = UNIT_ZHANGFEI_USE_SUB_PIRECING_MAIN_CNT;
  if (!r.Use) return false;
  ++r.Check;
  if (r.Check <= r.Cnt) return false;
  r.Check = 1;
  return true;
}

// The floor of 1 is applied last, so it holds even when the cap is 0. With max HP 10000, A 0.05, B
// 2 and scale 150, the result is min(500, 300) = 300.
float ChipEffects::OneMoreDamage(const ChipPair& rec, float enemyMaxHP, float scale) {
  return std::max(1.0f, std::min(enemyMaxHP * rec.A, rec.B * scale));
}

void ChipOptions::SetItemOP(const ToolData& td, const TItemOptionInfoData& op) {
  // Counts an option even when its number feeds no record, so GetUseItemOPCnt can still answer for
  // it.
  ++Chips[op.Idx];
  Effects.SetData(td, op);
}

void ChipOptions::SetItemOP(const ToolData& td, int idx) {
  if (const TItemOptionInfoData* op = td.GetItemOptionInfo(idx)) SetItemOP(td, *op);
}

int ChipOptions::GetUseItemOPCnt(int idx) const {
  auto it = Chips.find(idx);
  return it == Chips.end() ? 0 : it->second;
}

// List order is the priority; the size of the counts plays no part.
int ChipOptions::GetUseItemOP(const std::vector<int>& list) const {
  for (int idx : list) {
    if (GetUseItemOPCnt(idx) > 0) return idx;
  }
  return -1;
}

// --- What the records do on battle objects ------------------------------------------------------

BuffInfo* ChipBuff::Apply(BattleObjBase* target, BattleObjBase* source,
                          std::function<void(BattleObjBase*, BuffInfo*)> tick) const {
  if (Buff == nullptr || target == nullptr || target->IsDie()) return nullptr;
  return target->SetBuff(Buff, source, std::move(tick));
}

bool ChipEffects::OnEnemyHit(BattleObjBase& enemy, BattleObjBase* atk, int atkno, bool isCri, double amount) const {
  if (atk == nullptr || atkno < 0 || enemy.IsDie()) return false;
  bool hit = false;
  if (ONE_MOER_DMG_ATK_ENEMY.Use) {
    const float cap = static_cast<float>(atk->GetMaxCriDmg(atkno, enemy.AsEnemy()));
    enemy.OnDamage(atk, -1, OneMoreDamage(ONE_MOER_DMG_ATK_ENEMY, enemy.MaxHP, cap), false, true);
    hit = true;
  }
  // The strike above may have killed the enemy, so its state is tested again. The cap here scales
  // with this hit's own damage, not with the attack's GetMaxCriDmg.
  if (isCri && ONE_MOER_DMG_CRI_ATK_ENEMY.Use && !enemy.IsDie()) {
    enemy.OnDamage(atk, -1, OneMoreDamage(ONE_MOER_DMG_CRI_ATK_ENEMY, enemy.MaxHP, static_cast<float>(amount)), false,
                   true);
    hit = true;
  }
  return hit;
}

// A kill above or outside the Normal grade can pay out both recoveries; without an attacker or its
// bunker there is none.
void ChipEffects::OnEnemyDie(BattleObjBase& enemy, EEnemyGrade grade, BattleObjBase* atk) const {
  (void)enemy;
  BattleObjBase* bunker = atk != nullptr ? atk->BunkerObj() : nullptr;
  if (bunker == nullptr) return;
  if (RECOVERY_HP_ENEMY_DIE.Use) bunker->Recovery_AddHP(RECOVERY_HP_ENEMY_DIE.Per);
  if (RECOVERY_HP_SPECIAL_ENEMY_DIE.Use && grade != EEnemyGrade::Normal)
    bunker->Recovery_MaxHP(RECOVERY_HP_SPECIAL_ENEMY_DIE.Per);
}

void ChipEffects::Calc_Fire(BattleObjBase* target, const BuffInfo* buff, const TBuffInfoData* record, BattleObjBase* hero,
                            float heroPower) {
  if (target == nullptr || buff == nullptr || record == nullptr || hero == nullptr) return;
  if (target->Type != BattleObjType::Enemy || target->IsDie()) return;
  // The hero's power caps the max-HP share: 50000 max HP at 0.02 gives 1000, but power 300 with a
  // factor of 2 holds the tick to 600. No floor of 1 applies here.
  const float damage = std::min(target->MaxHP * buff->Value, heroPower * record->Value[1]);
  target->OnDamage(hero, hero->GetElement(), GameValue::ATKNO_LASTCHIP_ONLY, damage, false, true);
}

// The window belongs to the hero's record, not to one enemy: until StepBurnFollowUp runs it out,
// hits on enemies that do not burn are followed up too.
void ChipEffects::UseBurnFollowUp(BattleObjBase* hero, BattleObjBase* enemy, float heroPower) {
  auto& r = UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC;
  if (!r.Use || hero == nullptr || enemy == nullptr || enemy->IsDie()) return;
  // Comes before the running test, so the hit that finds the enemy burning gets its own follow-up.
  if (enemy->IsBuff(EBuffType::Fire)) r.CheckTime.Start(3.0f);
  if (!r.CheckTime.IsRunning()) return;
  const float damage = std::max(1.0f, std::min(enemy->MaxHP * r.Add, heroPower * r.Max));
  enemy->OnDamage(hero, GameValue::ATKNO_LASTCHIP_ONLY, damage, false, true);
}
