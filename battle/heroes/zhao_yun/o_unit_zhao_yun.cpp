/*
 * Flies bouncing arrows: each heads for one enemy, strikes through its trigger callback, and is
 * aimed at another enemy when a leg ends or the chased enemy ends first; with no leg or target
 * left it flies home or stops. The main arrow, its illusion and the small arrows share this leg
 * logic and are told apart by ArrowKind. A main or illusion hit then branches into small arrows,
 * stops, repeating timers on the enemy, a mine and a push. Effects call back through a Ref to the
 * hero that is tested first, since they may outlast him. The two timer maps are shared by all
 * hits, and their subscriptions on enemies must be dropped before the hero goes.
 */
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"

#include <algorithm>

#include "tables/enemy_tables.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/effects/o_eff_zhao_yun_atk.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::LiveEnemy;
using hero_helpers::NearestEnemy;
using hero_helpers::PlaneDistance;
using hero_helpers::ScaleX;
using hero_helpers::SetLife;
using hero_helpers::SetUniformScale;
using Atk = OUnit_ZhaoYun::AtkName;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr int kSndHitCommon = 113;
constexpr float kHitLife = 1.5f;
constexpr float kSub4Sec = 4.0f;
constexpr float kActiveLife = 2.0f;
// The blow falls at 1 s of the effect's 2 s life, so the effect is still there to be named as the
// source of the hits.
constexpr float kActiveHitAt = 1.0f;
constexpr float kActiveMarkLife = 1.0f;
constexpr int kLuBu = 7;
}  // namespace

// The maps are members of this object and enemies hold end callbacks that reach into them, so both
// are emptied before the base class tears down.
void OUnit_ZhaoYun::OnDestroy() {
  EndEnemyTimers(Main_IntervalSub_Timers);
  EndEnemyTimers(Main_Stop_Sub_Timers);
  OUnit::OnDestroy();
}

// Grades are tried from Boss downwards and the first group with a member wins: one elite among ten
// normal enemies leaves just the elite. Without the grade search the list comes back as it was.
std::vector<OEnemy*> OUnit_ZhaoYun::HighestGrade(std::vector<OEnemy*> list) const {
  if (!IsGradeSearch()) return list;
  for (EEnemyGrade g : {EEnemyGrade::Boss, EEnemyGrade::Elite, EEnemyGrade::Normal}) {
    std::vector<OEnemy*> of;
    for (OEnemy* e : list) {
      if (GradeOf(e) == g) of.push_back(e);
    }
    if (!of.empty()) return of;
  }
  // Reached with an empty list, or when no enemy has one of the three grades; the whole list is
  // kept so that targets are not lost.
  return list;
}

// --- main arrow --------------------------------------------------------------------------------

OEnemy* OUnit_ZhaoYun::Get_MainTarget() {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  return NearestEnemy(*map, GetAtkPosition(), map->GetPlayEnemys(GetAtk_DIS(A(Atk::Main), true), true, false), IsGradeSearch());
}

void OUnit_ZhaoYun::StartActiveAtk() {
  OEnemy* target = Get_MainTarget();
  // No enemy in range: no arrow, no sound and no cool time; the hero tries again from idle.
  if (target == nullptr) return;
  OUnit::StartActiveAtk();
  StartAtk_Main(target);
}

// Starts one leg: places the arrow, turns it and registers both ways the leg can finish, by
// arriving or by losing the enemy. The kind travels in both callbacks, so the next leg follows the
// same rules. Every later leg comes through here again and replaces both callbacks.
void OUnit_ZhaoYun::SetMoveAngle(OEff_ZhaoYun_Atk* arrow, engine::Vec3 from, OEnemy* target, ArrowKind kind) {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  const engine::Vec3 to = target->GetOffsetPosition();
  arrow->SetPosition(from);
  if (engine::Object* o = arrow->GetObject()) o->SetRotation(Utile_Class_Math::GetAngle_Z(from, to));
  arrow->SetMoveType_Pos(to, [self, kind](OEff_Move* m) {
    OUnit_ZhaoYun* z = self.Get();
    auto* a = dynamic_cast<OEff_ZhaoYun_Atk*>(m);
    return z != nullptr && a != nullptr ? z->Arrow_MoveEnd(a, kind) : false;
  });
  arrow->SetMoveTarget(target, [self, kind](OEff_ZhaoYun_Atk* a) {
    if (OUnit_ZhaoYun* z = self.Get()) z->Arrow_TargetDie(a, kind);
  });
}

OEff_ZhaoYun_Atk* OUnit_ZhaoYun::StartAtk_Main(OEnemy* target) {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  OMap* map = Map();
  StatMng_Player* stat = Stat();
  if (map == nullptr || stat == nullptr || target == nullptr) return nullptr;
  const int m = A(Atk::Main);
  OEff* eff = map->Load_Eff(EEffName::Zhao_Yun_Atk, GetElement(), GetUnitIdx());
  auto* arrow = dynamic_cast<OEff_ZhaoYun_Atk*>(eff);
  // An effect of another class cannot be flown as an arrow; it is removed at once, or it would
  // stay loaded without ever being played.
  if (arrow == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  arrow->SetSpeed(GetSpeed(m));
  arrow->SetCastingTime(GetCastingTime(m));
  // One is added to the stat, so a reflection of 2 is set as 3 and a stat of 0 still gives 1.
  arrow->SetReflection(GetReflection(m) + 1);
  // The count limits how many small arrows this arrow may release in CheckAtk_Sub, so each launch
  // starts from zero.
  arrow->SetHitCnt(0);
  SetUniformScale(arrow, 1.0f);
  const ChipCnt& sub4 = stat->ChipOps.Effects.UNIT_ZHAOYUN_USE_SUB_4SEC;
  if (sub4.Use) {
    // The count is copied, because the callback runs seconds later and should not lean on a
    // reference into the stats.
    const int cnt = sub4.Cnt;
    arrow->SetTimeCall(kSub4Sec, [self, cnt](OEff* a) {
      if (OUnit_ZhaoYun* z = self.Get()) z->StartAtk_Sub(a->GetPosition(), nullptr, cnt);
    });
  }
  SetMoveAngle(arrow, GetAtkPosition(), target, ArrowKind::Main);
  arrow->SetTriggerCB([self](OEff* a, BattleObjBase* t) {
    if (OUnit_ZhaoYun* z = self.Get()) z->OnTrigger_Arrow(a, t, ArrowKind::Main);
  });
  StartAtk_Unit_LuBu(arrow);
  // Play starts after the target, trigger and tail are set, so whatever the arrow reports from its
  // first moment finds its callbacks in place.
  arrow->OnPlay();
  CheckAtk_Illusion(target);
  return arrow;
}

// Sends a second arrow with the main attack's speed and reflections but its own life time. It
// prefers an enemy other than the main target; its hits deal main damage and are booked under the
// illusion's number.
OEff_ZhaoYun_Atk* OUnit_ZhaoYun::CheckAtk_Illusion(OEnemy* mainTarget) {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  const int il = A(Atk::Illusion);
  OMap* map = Map();
  if (map == nullptr || !IsUseSubAtk(il)) return nullptr;
  const engine::Vec3 start = GetAtkPosition();
  std::vector<BattleObjBase*> passed;
  if (mainTarget != nullptr) passed.push_back(mainTarget);
  OEnemy* target = Get_ArrowTarget(start, GetAtk_DIS(il, true), &passed, true);
  // Nobody else is on the field, so the twin goes for the main target too, provided that one is
  // still playing and alive.
  if (target == nullptr) target = mainTarget != nullptr && mainTarget->IsPlay && !mainTarget->IsDie() ? mainTarget : nullptr;
  if (target == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Zhao_Yun_Atk_Illusion, GetElement(), GetUnitIdx());
  auto* arrow = dynamic_cast<OEff_ZhaoYun_Atk*>(eff);
  if (arrow == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  arrow->SetSpeed(GetSpeed(A(Atk::Main)));
  arrow->SetCastingTime(GetCastingTime(il));
  arrow->SetReflection(GetReflection(A(Atk::Main)) + 1);
  arrow->SetHitCnt(0);
  SetUniformScale(arrow, 1.0f);
  SetMoveAngle(arrow, start, target, ArrowKind::Illusion);
  arrow->SetTriggerCB([self](OEff* a, BattleObjBase* t) {
    if (OUnit_ZhaoYun* z = self.Get()) z->OnTrigger_Arrow(a, t, ArrowKind::Illusion);
  });
  StartAtk_Unit_LuBu(arrow);
  arrow->OnPlay();
  return arrow;
}

// Picks the nearest enemy beyond dis, or failing that the farthest within it, which favours long
// legs. With dis 5 and enemies at 2, 4, 7 and 9 it takes the one at 7; with just 2 and 4 it takes
// 4. So dis is a preferred length and not a limit. Returns null when every enemy is in the passed
// list.
OEnemy* OUnit_ZhaoYun::Get_ArrowTarget(engine::Vec3 pos, float dis, const std::vector<BattleObjBase*>* passed, bool grade) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(true, false);
  if (passed != nullptr && !passed->empty()) {
    std::erase_if(list, [passed](OEnemy* e) {
      return std::find(passed->begin(), passed->end(), static_cast<BattleObjBase*>(e)) != passed->end();
    });
  }
  if (list.empty()) return nullptr;
  // The grade filter comes before the distances, so a far boss beats a well placed normal enemy.
  if (grade) list = HighestGrade(std::move(list));
  OEnemy* nearBeyond = nullptr;
  float nearD = 0.0f;
  OEnemy* farWithin = nullptr;
  // Starting below zero lets an enemy at distance 0 still be taken as the farthest within.
  float farD = -1.0f;
  for (OEnemy* e : list) {
    const float d = engine::Vec3::Distance(pos, e->GetPosition());
    if (d > dis) {
      if (nearBeyond == nullptr || d < nearD) nearBeyond = e, nearD = d;
    } else if (d > farD) {
      farWithin = e, farD = d;
    }
  }
  return nearBeyond != nullptr ? nearBeyond : farWithin;
}

// Runs when a leg arrives. The reflection is spent first, whether or not a next target is found;
// enemies in the arrow's pass list are left out of the search. The illusion uses the main attack's
// move distance.
bool OUnit_ZhaoYun::Arrow_MoveEnd(OEff_ZhaoYun_Atk* arrow, ArrowKind kind) {
  const bool last = arrow->SetNextReflextion();
  const int atk = kind == ArrowKind::Sub ? A(Atk::Sub) : A(Atk::Main);
  OEnemy* next = nullptr;
  if (!last) {
    const std::vector<BattleObjBase*> passed = arrow->GetPassTargets();
    next = Get_ArrowTarget(arrow->GetPosition(), GetMove_DIS(atk), &passed, false);
  }
  if (next != nullptr)
    SetMoveAngle(arrow, arrow->GetPosition(), next, kind);
  else if (kind == ArrowKind::Sub)
    Arrow_LastMoveEnd(arrow);  // small arrows never fly back
  else
    Arrow_Return(arrow);
  return false;  // a leg's end never removes the arrow
}

void OUnit_ZhaoYun::Arrow_TargetDie(OEff_ZhaoYun_Atk* arrow, ArrowKind kind) {
  // The chased enemy ended first: turn from here without spending a reflection.
  if (arrow == nullptr || !arrow->IsPlay || !arrow->TriggerCB) return;
  const int atk = kind == ArrowKind::Sub ? A(Atk::Sub) : A(Atk::Main);
  const std::vector<BattleObjBase*> passed = arrow->GetPassTargets();
  OEnemy* next = Get_ArrowTarget(arrow->GetPosition(), GetMove_DIS(atk), &passed, false);
  if (next != nullptr)
    SetMoveAngle(arrow, arrow->GetPosition(), next, kind);
  else if (kind == ArrowKind::Sub)
    Arrow_LastMoveEnd(arrow);
  else
    Arrow_Return(arrow);
}

void OUnit_ZhaoYun::Arrow_Return(OEff_ZhaoYun_Atk* arrow) {
  // Without a trigger the way home strikes nobody. The empty TriggerCB is also the mark by which
  // Arrow_TargetDie leaves a returning or stopped arrow alone, so it must be cleared here.
  arrow->SetTriggerCB(nullptr);
  // Switches off the tail, so no dust is laid on the way back.
  arrow->SetTailTime(0.0f, nullptr);
  arrow->SetMoveTarget(nullptr, nullptr);
  // Home is the hero's place at this moment; it is not updated during the flight.
  const engine::Vec3 home = GetOffsetPosition();
  if (engine::Object* o = arrow->GetObject()) o->SetRotation(Utile_Class_Math::GetAngle_Z(arrow->GetPosition(), home));
  // The hero is not captured: the last step needs just the arrow, so it comes to rest even if he
  // has gone.
  arrow->SetMoveType_Pos(home, [](OEff_Move* m) {
    if (auto* a = dynamic_cast<OEff_ZhaoYun_Atk*>(m)) Arrow_LastMoveEnd(a);
    return false;
  });
}

// Brings the arrow to rest without removing it: no more hits, no chased enemy, weapon off, trails
// cleared, speed zero. It needs no hero, so it can be called from the homeward flight's callback.
void OUnit_ZhaoYun::Arrow_LastMoveEnd(OEff_ZhaoYun_Atk* arrow) {
  arrow->SetTriggerCB(nullptr);
  arrow->SetMoveTarget(nullptr, nullptr);
  arrow->SetActiveWeapon(false);
  arrow->ClearTrails();
  arrow->SetSpeed(0.0f);
}

// --- hits --------------------------------------------------------------------------------------

float OUnit_ZhaoYun::GetDamage_Main(OEnemy* enemy, bool isCri) {
  // Main, illusion and dust hits share this damage. The caller draws the critical beforehand, so
  // the same result enters the damage and the hit report.
  DmgData d;
  SetAtkDmgData(A(Atk::Main), enemy, d, isCri, false);
  return static_cast<float>(d.Calc());
}

void OUnit_ZhaoYun::StartEff_Hit(OEnemy* enemy, float scale) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Zhao_Yun_Hit, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  SetLife(eff, kHitLife);
  eff->SetPosition(enemy->GetOffsetPosition());
  SetUniformScale(eff, scale);
  // This effect is for show; with no trigger it strikes nothing itself.
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

// Handles main and illusion hits alike. The enemy is noted as passed before the damage, so it
// counts as passed even when HitEnemy refuses the hit; in that case none of the follow-ups run.
void OUnit_ZhaoYun::OnTrigger_Arrow(OEff* eff, BattleObjBase* target, ArrowKind kind) {
  OEnemy* enemy = LiveEnemy(target);
  auto* arrow = dynamic_cast<OEff_ZhaoYun_Atk*>(eff);
  if (enemy == nullptr || arrow == nullptr) return;
  arrow->SetPassTarget(enemy, 0.0f);
  arrow->CheckHitMoveTarget(enemy);
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  const float dmg = GetDamage_Main(enemy, isCri);
  const int no = kind == ArrowKind::Illusion ? A(Atk::Illusion) : A(Atk::Main);
  if (!HitEnemy(enemy, arrow, no, dmg, isCri, true)) return;
  StartEff_Hit(enemy, ScaleX(arrow));
  if (BattleHost* host = BATTLEHOST()) host->PlayEffSound(kSndHitCommon);
  if (const StatMng_Player* stat = Stat()) stat->ChipOps.Effects.UNIT_ZHAOYUN_USE_BUFF_SLOW.Apply(enemy, this);
  // The enemy may have died from the hit, so the steps below test for that themselves where it
  // matters. The push stands last, so the small arrows and the mine read the enemy's place before
  // it is pushed.
  CheckAtk_Sub(arrow, enemy);
  Check_Main_Stop(enemy);
  Check_Main_IntervalSub(enemy);
  StartAtk_Unit_ZhangFei(enemy);
  Check_NuckBack(enemy, no);
}

void OUnit_ZhaoYun::Check_NuckBack(OEnemy* enemy, int atk) {
  const StatMng_Player* stat = Stat();
  OMap* map = Map();
  if (enemy == nullptr || enemy->IsDie() || stat == nullptr || map == nullptr) return;
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), atk, EBuffType::NuckBack);
  if (rec == nullptr) return;
  // The record's chance and the hero's stat are added up: 20 and 15 are tried as 35 against 100.
  if (!GameValue::CheckProb_Log(Rand(), rec->Prob + GetStat(atk, EOptionType::NuckBack_Prob), 100, false, atk, "push"))
    return;
  // The push starts from the bunker and not from the hero; without a bunker the zero point is
  // used.
  const BattleObjBase* bunker = map->GetBunkerObj(0);
  const engine::Vec3 from = bunker != nullptr ? bunker->GetOffsetPosition() : engine::Vec3{};
  enemy->Set_Push(from, GameValue::Get_PushDis(Rand()));
}

// Zhang Fei lays the mine himself, so its values are fixed from his stats at this moment. It needs
// him in the team and a successful roll; the enemy may already be dead, as its position alone is
// used.
void OUnit_ZhaoYun::StartAtk_Unit_ZhangFei(OEnemy* enemy) {
  const int a = A(Atk::Unit_ZhangFei);
  if (enemy == nullptr || !IsUseSubAtk(a)) return;
  auto* zhang = dynamic_cast<OUnit_ZhangFei*>(GetTeamUnit(static_cast<int>(EUnitName::Zhang_Fei)));
  if (zhang == nullptr || !GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "zhangfei")) return;
  // Laid right at the enemy, not moved out of the shield circle.
  zhang->Start_Sub_Land_Mine(enemy->GetPosition());
  NoteTeamUp(a);
}

// --- dust of Lu Bu's size ------------------------------------------------------------------------

void OUnit_ZhaoYun::StartAtk_Unit_LuBu(OEff_ZhaoYun_Atk* arrow) {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  const int a = A(Atk::Unit_LuBu);
  if (!IsUseSubAtk(a)) {
    // Cleared explicitly, so no tail set earlier on this arrow can go on laying dust.
    arrow->SetTailTime(0.0f, nullptr);
    return;
  }
  arrow->SetTailTime(GetInterval(a), [self](OEff* ar, engine::Vec3 pos, float left) {
    if (OUnit_ZhaoYun* z = self.Get()) z->Create_Dust(ar, pos, left);
  });
}

void OUnit_ZhaoYun::Create_Dust(OEff* arrow, engine::Vec3 pos, float left) {
  (void)arrow;
  const engine::Ref<OUnit_ZhaoYun> self(this);
  OMap* map = Map();
  const StatMng_Player* stat = Stat();
  if (map == nullptr || stat == nullptr) return;
  // The size of Lu Bu's halberd, whether or not he is on the field.
  const float scale = static_cast<float>(GameValue::Calc_Stat(stat->GetStat(kLuBu, 0, EOptionType::AreaBase),
                                                              stat->GetStat(kLuBu, 0, EOptionType::Area_Per),
                                                              stat->GetStat(kLuBu, 0, EOptionType::Area)));
  OEff* dust = map->Load_Eff(EEffName::Zhao_Yun_Dust, GetElement(), GetUnitIdx());
  if (dust == nullptr) return;
  // The team-up's casting time is how long the dust lies, while its interval, set on the tail,
  // spaces one dust from the next.
  SetLife(dust, GetCastingTime(A(Atk::Unit_LuBu)));
  dust->SetPosition(pos);
  SetUniformScale(dust, scale);
  dust->SetTriggerCB([self](OEff* d, BattleObjBase* t) {
    if (OUnit_ZhaoYun* z = self.Get()) z->OnTrigger_Dust(d, t);
  });
  dust->OnPlay();
  NoteTeamUp(A(Atk::Unit_LuBu));
  // The dust catches up on time already gone: with 0.1 left it is updated by 0.1 straight away.
  // IsPlay is tested again because it may have ended during OnPlay.
  if (left > 0.0f && dust->IsPlay) dust->OnUpdate(left, BattleRuntime());
}

// Critical and damage are those of the main attack, but the hit is booked under the team-up's
// number. None of the arrow's follow-ups start from here, so dust releases no small arrows.
void OUnit_ZhaoYun::OnTrigger_Dust(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  HitEnemy(enemy, eff, A(Atk::Unit_LuBu), GetDamage_Main(enemy, isCri), isCri, true);
}

// --- small arrows ------------------------------------------------------------------------------

void OUnit_ZhaoYun::CheckAtk_Sub(OEff_ZhaoYun_Atk* arrow, OEnemy* enemy) {
  // Each arrow has its own allowance: with a count of 3, its first three hits release one small
  // arrow each and the fourth releases none.
  const int s = A(Atk::Sub);
  if (arrow == nullptr || enemy == nullptr || !IsUseSubAtk(s)) return;
  if (arrow->GetHitCnt() >= GetCnt(s)) return;
  // Counted before the launch, so the allowance is spent even when the small arrow finds no
  // target.
  arrow->SetHitCnt(arrow->GetHitCnt() + 1);
  StartAtk_Sub(enemy->GetOffsetPosition(), enemy, 1);
}

// Launches count small arrows from one point, each searching its target afresh, so several may
// choose the same enemy. The pass enemy is left out; with null, an enemy standing at the start can
// itself be the nearest and be chosen.
void OUnit_ZhaoYun::StartAtk_Sub(engine::Vec3 start, OEnemy* pass, int count) {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  OMap* map = Map();
  if (map == nullptr) return;
  const int s = A(Atk::Sub);
  const int reflection = GetReflection(s) + 1;
  const float life = GetCastingTime(s);
  const float speed = GetSpeed(s);
  const float area = GetArea(s);
  for (int i = 0; i < count; ++i) {
    // The nearest of the highest grade in reach, its source left out.
    OEnemy* target = NearestEnemy(*map, start, map->GetPlayEnemys(start, GetMove_DIS(s), true, false), IsGradeSearch(), pass);
    // The remaining arrows would search from the same point with the same reach, so the loop gives
    // up for all of them.
    if (target == nullptr) return;
    OEff* eff = map->Load_Eff(EEffName::Zhao_Yun_Atk_Small, GetElement(), GetUnitIdx());
    auto* arrow = dynamic_cast<OEff_ZhaoYun_Atk*>(eff);
    if (arrow == nullptr) {
      if (eff != nullptr) eff->Remove();
      return;
    }
    arrow->SetSpeed(speed);
    arrow->SetCastingTime(life);
    arrow->SetReflection(reflection);
    SetUniformScale(arrow, area);
    SetMoveAngle(arrow, start, target, ArrowKind::Sub);
    arrow->SetTriggerCB([self](OEff* a, BattleObjBase* t) {
      if (OUnit_ZhaoYun* z = self.Get()) z->OnTrigger_Sub(a, t);
    });
    // The source enemy also goes into the arrow's pass list, which keeps it out of the search for
    // later legs, not just the first.
    if (pass != nullptr) arrow->SetPassTarget(pass, 0.0f);
    arrow->OnPlay();
  }
}

// Follows the main hit's order but never calls CheckAtk_Sub, so small arrows cannot multiply by
// releasing more of their own.
void OUnit_ZhaoYun::OnTrigger_Sub(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  auto* arrow = dynamic_cast<OEff_ZhaoYun_Atk*>(eff);
  if (enemy == nullptr || arrow == nullptr) return;
  const int s = A(Atk::Sub);
  arrow->SetPassTarget(enemy, 0.0f);
  arrow->CheckHitMoveTarget(enemy);
  const bool isCri = CheckCri(enemy, s);
  DmgData d;
  SetAtkDmgData(s, enemy, d, isCri, false);
  if (!HitEnemy(enemy, arrow, s, static_cast<float>(d.Calc()), isCri, true)) return;
  StartEff_Hit(enemy, ScaleX(arrow));
  Check_Sub_Stop(enemy);
  if (const StatMng_Player* stat = Stat()) stat->ChipOps.Effects.UNIT_ZHAOYUN_USE_BUFF_SLOW.Apply(enemy, this);
  Check_NuckBack(enemy, s);
}

void OUnit_ZhaoYun::Check_Sub_Stop(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (enemy == nullptr || enemy->IsDie() || stat == nullptr) return;
  const int s = A(Atk::Sub);
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), s, EBuffType::Stop);
  if (rec == nullptr) return;
  enemy->SetBuff(rec, this, {}, GetStat(s, EOptionType::Stop_Prob), GetStat(s, EOptionType::Stop_Time_Per),
                 GetStat(s, EOptionType::Stop_Time));
}

BuffInfo* OUnit_ZhaoYun::Start_Main_Stop(OEnemy* enemy, const TBuffInfoData* rec) {
  if (enemy == nullptr || enemy->IsDie() || rec == nullptr) return nullptr;
  const int m = A(Atk::Main);
  return enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::Stop_Prob), GetStat(m, EOptionType::Stop_Time_Per),
                        GetStat(m, EOptionType::Stop_Time));
}

void OUnit_ZhaoYun::Check_Main_Stop(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (enemy == nullptr || stat == nullptr) return;
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), A(Atk::Main), EBuffType::Stop);
  // Without a Stop record for the main attack the whole chain ends here, including the extra
  // damage and the small arrows below.
  if (rec == nullptr) return;
  Start_Main_Stop(enemy, rec);
  // The extra damage falls whether or not the stop took hold.
  const int add = A(Atk::Main_Stop_AddDMG);
  if (!enemy->IsDie() && IsUseSubAtk(add)) {
    // A share of the enemy's maximum health, capped by the hero's power: 1000 health at 0.1 gives
    // 100, power 50 at 1.5 gives 75, so 75 is dealt. The cap keeps enemies with huge health from
    // taking unbounded damage.
    const float dmg = std::min(enemy->MaxHP * GetStart(add), stat->GetPower(GetUnitIdx(), add) * GetEnd(add));
    HitEnemy(enemy, this, add, dmg, false, true);
  }
  const int sub = A(Atk::Main_Stop_Sub);
  // Tested again, because the extra damage just dealt may have killed the enemy.
  if (!IsUseSubAtk(sub) || enemy->IsDie()) return;
  // The first small arrow leaves at once, even if the stop failed; the repeating ones need a Stop
  // buff on the enemy, whichever hit set it, and run for that buff's time.
  StartAtk_Sub(enemy->GetOffsetPosition(), nullptr, 1);
  if (const BuffInfo* stop = enemy->GetBuff(EBuffType::Stop))
    StartEnemyTimer(Main_Stop_Sub_Timers, enemy, stop->Time, GetInterval(sub), true);
}

void OUnit_ZhaoYun::Check_Main_IntervalSub(OEnemy* enemy) {
  const int a = A(Atk::Main_Interval_SubAtk);
  if (enemy == nullptr || !IsUseSubAtk(a)) return;
  // One small arrow leaves at once, even from an enemy this hit killed; the timer for more is
  // started just for a living one.
  StartAtk_Sub(enemy->GetOffsetPosition(), nullptr, 1);
  if (enemy->IsDie()) return;
  StartEnemyTimer(Main_IntervalSub_Timers, enemy, GetCastingTime(a), GetInterval(a), false);
}

// Keeps at most one running timer per enemy in each map, releasing a small arrow from the enemy at
// every interval. The raw enemy pointer serves the callbacks as a map key and is never followed
// there; the enemy is reached through its Ref, which may have become empty.
void OUnit_ZhaoYun::StartEnemyTimer(TimerMap& timers, OEnemy* enemy, float casting, float interval, bool needStop) {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  const engine::Ref<OEnemy> target(enemy);
  OEff::EffCallback tick = [self, target, needStop](OEff*) {
    OUnit_ZhaoYun* z = self.Get();
    OEnemy* e = target.Get();
    if (z == nullptr || e == nullptr || e->IsDie()) return;
    // When the stop is gone the tick is skipped but the timer runs on, so shots resume if the
    // enemy is stopped again in time.
    if (needStop && !e->IsBuff(EBuffType::Stop)) return;
    z->StartAtk_Sub(e->GetOffsetPosition(), nullptr, 1);
  };
  // A timer already running on the enemy is restarted, not duplicated.
  if (auto it = timers.find(enemy); it != timers.end()) {
    if (OEff_Timer* t = it->second.Timer.Get(); t != nullptr && t->IsPlay) {
      // Time and tick are replaced while the entry and both end subscriptions stay, so nothing has
      // to be registered again.
      t->SetTime(casting, interval, std::move(tick));
      return;
    }
  }
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Timer, GetElement(), GetUnitIdx());
  auto* timer = dynamic_cast<OEff_Timer*>(eff);
  if (timer == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  timer->SetPosition(enemy->GetOffsetPosition());
  timer->SetTime(casting, interval, std::move(tick));
  // Points at a member map of the hero, so both end callbacks must test self before they touch it.
  TimerMap* owner = &timers;
  // The timer's end forgets the entry and its subscription on the enemy; the enemy's end ends
  // the timer. Each is unsubscribed inside the other's dispatch.
  timer->SetEndCB([self, owner, enemy](BattleObjBase* t) {
    if (self.Get() == nullptr) return;
    auto it = owner->find(enemy);
    // The entry may be gone already, as after EndEnemyTimers, or may belong to a different timer;
    // either way this timer must leave the map alone.
    if (it == owner->end() || it->second.Timer.Get() != t) return;
    if (OEnemy* e = it->second.Enemy.Get(); e != nullptr && it->second.EnemyEndId != 0) e->RemoveEndCB(it->second.EnemyEndId);
    owner->erase(it);
  });
  EnemyTimer entry;
  entry.Timer = timer;
  entry.Enemy = target;
  entry.EnemyEndId = enemy->SetEndCB([self, owner, enemy](BattleObjBase*) {
    if (self.Get() == nullptr) return;
    auto it = owner->find(enemy);
    if (it == owner->end()) return;
    // Zero marks the subscription as used up. Removing the timer below runs its end callback,
    // which then skips RemoveEndCB and erases the entry; for that reason the iterator must not be
    // touched after Remove.
    it->second.EnemyEndId = 0;
    if (OEff_Timer* t = it->second.Timer.Get(); t != nullptr && t->IsPlay)
      t->Remove();
    else
      owner->erase(it);
  });
  // The entry is stored before play starts, so an end reported from OnPlay already finds it.
  timers[enemy] = entry;
  timer->OnPlay();
}

// Drops the subscriptions on enemies and forgets the entries, but does not stop the timers. A
// timer that ends later finds no entry and returns.
void OUnit_ZhaoYun::EndEnemyTimers(TimerMap& timers) {
  for (auto& [key, entry] : timers) {
    (void)key;
    if (OEnemy* e = entry.Enemy.Get(); e != nullptr && entry.EnemyEndId != 0) e->RemoveEndCB(entry.EnemyEndId);
  }
  timers.clear();
}

// --- active skill ------------------------------------------------------------------------------

void OUnit_ZhaoYun::StartActiveSkill() {
  const engine::Ref<OUnit_ZhaoYun> self(this);
  OUnit::StartActiveSkill();
  // Marks of the previous use are forgotten, so the new ones are compared just with each other.
  ActiveHitEffs.clear();
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Char3_ActiveSkill, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  SetLife(eff, kActiveLife);
  eff->SetPosition(engine::Vec3{});
  SetUniformScale(eff, 1.0f);
  // The skill has no trigger of its own here: one timed call strikes the enemies, so its size and
  // place do not decide who is hit.
  eff->SetTimeCall(kActiveHitAt, [self](OEff* e) {
    if (OUnit_ZhaoYun* z = self.Get()) z->Check_ActiveSkill_Hit(e);
  });
  eff->OnPlay();
}

void OUnit_ZhaoYun::Check_ActiveSkill_Hit(OEff* skill) {
  OMap* map = Map();
  if (map == nullptr) return;
  for (OEnemy* e : map->GetPlayEnemys(true, false)) OnTrigger_ActiveSkill(skill, e);
}

void OUnit_ZhaoYun::OnTrigger_ActiveSkill(OEff* skill, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  OMap* map = Map();
  if (enemy == nullptr || map == nullptr || skill == nullptr) return;
  const int a = A(Atk::ActiveSkill);
  skill->SetPassTarget(enemy, 0.0f);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  SetAtkDmgData(a, enemy, d, isCri, false);
  if (!HitEnemy(enemy, skill, a, static_cast<float>(d.Calc()), isCri, false)) return;
  const engine::Vec3 at = enemy->GetOffsetPosition();
  // An enemy within half a mark's scale of a playing mark takes its damage but gets no mark of its
  // own. With a mark of scale 10, one 4 away gets none and one 6 away does. Marks that have ended
  // no longer count.
  for (const engine::Ref<OEff>& r : ActiveHitEffs) {
    const OEff* mark = r.Get();
    if (mark != nullptr && mark->IsPlay && PlaneDistance(mark->GetPosition(), at) < ScaleX(mark) * 0.5f) return;
  }
  OEff* mark = map->Load_Eff(EEffName::Char3_ActiveSkill_Hit, GetElement(), GetUnitIdx());
  if (mark == nullptr) return;
  SetLife(mark, kActiveMarkLife);
  mark->SetPosition(at);
  const engine::Object* eo = enemy->GetObject();
  // The mark grows with the enemy: a scale of 1.2 gives 12, which then keeps other marks out
  // within 6. Without an object a scale of 1 is assumed.
  SetUniformScale(mark, (eo != nullptr ? eo->LocalScale().x : 1.0f) * 10.0f);
  mark->TriggerCB = nullptr;
  mark->OnPlay();
  // Marks are listed, so a mark is not laid over one already there.
  ActiveHitEffs.emplace_back(mark);
}
