/*
 * Runs a volley as a loop of states: the start state fixes the number of shots and the aim width,
 * the idle state aims and waits, and the end of the attack animation leads back to idle until
 * shots or enemies run out. Each aimed enemy sits in a TargetMng beside its mark, and end
 * callbacks empty that entry when either one goes. A shot first copies the pairs, then damages
 * each target; an applied hit goes on to the flash, shurikens, explosion and team-ups. DieAddDMG
 * and CycleTargets belong to a single volley and are cleared when the next one starts.
 */
#include "battle/heroes/sun_shangxiang/o_unit_sun_shangxiang.h"

#include <algorithm>

#include "tables/enemy_tables.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_sun_shangxiang_aming.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/xiahou_dun/o_unit_xiahou_dun.h"
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::LiveEnemy;
using hero_helpers::SetUniformScale;
using Atk = OUnit_SunShangxiang::AtkName;
using EState = OUnit::EState;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr float kFirstShotDelay = 0.65f;
constexpr float kResearchDelay = 0.05f;
constexpr float kHitFlashLife = 0.5f;
constexpr float kExplosionLife = 2.0f;
constexpr int kSndAtk = 110;
}  // namespace

// --- aimed targets -----------------------------------------------------------------------------

OUnit_SunShangxiang::TargetMng::~TargetMng() {
  // The callbacks capture this entry by raw pointer, so they must be taken back before it is
  // freed; otherwise the end of a living enemy or mark would call into a destroyed object. The
  // mark is not stopped here, which is the work of End().
  if (OEnemy* t = m_Target.Get(); t != nullptr && m_TargetEndId != 0) t->RemoveEndCB(m_TargetEndId);
  if (OEff_Sun_Shangxiang_Aming* m = m_Aming.Get(); m != nullptr && m_AmingEndId != 0) m->RemoveEndCB(m_AmingEndId);
}

// Moves the end subscription from the old enemy to the new one, so that only the present target's
// end can clear the entry. Null is allowed and leaves the entry without an enemy, which happens
// when fewer enemies are in play than a shot can aim at.
void OUnit_SunShangxiang::TargetMng::SetTarget(OEnemy* target) {
  if (OEnemy* old = m_Target.Get(); old != nullptr && m_TargetEndId != 0) old->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
  m_Target = target;
  if (target != nullptr) m_TargetEndId = target->SetEndCB([this](BattleObjBase*) { TargetEnd(); });
}

// Runs from the enemy's own end notice and from End(). The mark lets go of the enemy but stays in
// the entry, so the next search can send the same mark to another target. On a second call the id
// is 0 and no subscription is touched.
void OUnit_SunShangxiang::TargetMng::TargetEnd() {
  if (OEff_Sun_Shangxiang_Aming* m = m_Aming.Get()) m->SetTarget(nullptr);
  if (OEnemy* t = m_Target.Get(); t != nullptr && m_TargetEndId != 0) t->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
  m_Target.Reset();
}

void OUnit_SunShangxiang::TargetMng::End() {
  TargetEnd();
  if (OEff_Sun_Shangxiang_Aming* m = m_Aming.Get(); m != nullptr && m->IsPlay) m->StartEnd();
}

void OUnit_SunShangxiang::TargetMng::SetAming(OEff_Sun_Shangxiang_Aming* mark) {
  if (OEff_Sun_Shangxiang_Aming* old = m_Aming.Get(); old != nullptr && old != mark) {
    if (m_AmingEndId != 0) old->RemoveEndCB(m_AmingEndId);
    // A mark left behind plays out instead of looping on for good.
    if (old->IsPlay && !old->IsEndPlay()) old->StartEnd();
  }
  m_AmingEndId = 0;
  m_Aming = mark;
  if (mark != nullptr) m_AmingEndId = mark->SetEndCB([this](BattleObjBase*) { AmingEnd(); });
}

// Only forgets the mark. The entry keeps its target, and the next aiming pass loads a new mark for
// it.
void OUnit_SunShangxiang::TargetMng::AmingEnd() {
  if (OEff_Sun_Shangxiang_Aming* m = m_Aming.Get(); m != nullptr && m_AmingEndId != 0) m->RemoveEndCB(m_AmingEndId);
  m_AmingEndId = 0;
  m_Aming.Reset();
}

// --- life cycle --------------------------------------------------------------------------------

void OUnit_SunShangxiang::OnPlay() {
  DieAddDMGInit();
  OUnit::OnPlay();
}

void OUnit_SunShangxiang::OnDestroy() {
  // Emptying the list runs the entries' destructors, which take back their end subscriptions
  // before the base class tears the unit down.
  Targets.clear();
  CycleTargets.clear();
  OUnit::OnDestroy();
}

// --- volley cycle ------------------------------------------------------------------------------

void OUnit_SunShangxiang::Proc_Idle(float deltatime, float runtime) {
  (void)deltatime, (void)runtime;
  if (CastingTime.IsEnd() && Check_Proc_Idle_End()) StateChange(EState::attack_start, 0.0f, 0.0f);
}

// Fixes the numbers for the whole volley. There is at least one shot, even with a count of 0.
// AddCnt is the number of targets per shot: a Main_Add count of 2 with a successful chip roll
// gives 2 + 1 + 1 = 4. The chip is rolled once here, not per shot.
void OUnit_SunShangxiang::StateChange_Attack_Start() {
  AtkCnt = std::max(GetCnt(A(Atk::Main)), 1);
  IsCheckZhugeLiang = true;
  int extra = 0;
  if (const StatMng_Player* stat = Stat(); stat != nullptr && stat->ChipOps.Effects.UNIT_SUNSHANGXIANG_USE_MAIN_ADD_PROB.Roll(Rand()))
    extra = 1;
  AddCnt = GetCnt(A(Atk::Main_Add)) + 1 + extra;
  IsCycleFirstAtk = true;
  CycleTargets.clear();
  DieAddDMG = 0.0f;
  AtkDelay.Init(kFirstShotDelay);
}

// Both the start and the attack animation lead back to attack_idle, where the next shot is
// decided. The end of another animation, such as the closing one, returns the hero to idle.
void OUnit_SunShangxiang::SpineAnimComplate(const engine::anim::TrackEntry& trackEntry) {
  const std::string& name = trackEntry.Animation().name;
  if (name == "attack" || name == "attack_start")
    StateChange(EState::attack_idle, 0.0f, 0.0f);
  else
    StateChange(EState::idle, 0.0f, 0.0f);
}

// Entered again after each attack animation, so the aim is renewed between shots. The flag drops
// before Zhuge Liang is asked, whatever he answers: asking again on later shots would multiply the
// remaining count several times over.
void OUnit_SunShangxiang::StateChange_Attack_Idle() {
  SearchTargets(AddCnt);
  if (IsCheckZhugeLiang && !Targets.empty()) {
    IsCheckZhugeLiang = false;
    Check_InZhugeLiangAtk(Targets.front()->Target());
  }
}

void OUnit_SunShangxiang::Proc_Attack_Idle(float deltatime, float runtime) {
  (void)runtime;
  if (AtkCnt <= 0) {
    StateChange(EState::attack_end, 0.0f, 0.0f);
    return;
  }
  // The delay is armed at the start of the volley and after a renewed search, but not after a
  // shot. Once it has run out, the pace therefore comes from the attack animation alone.
  AtkDelay.Update(-deltatime);
  if (!AtkDelay.IsEnd()) return;
  if (!Targets.empty()) {
    --AtkCnt;
    StateChange(EState::attack, 0.0f, 0.0f);
    return;
  }
  // The search made on entering this state found nobody, so one more is tried. A find waits a
  // further 0.05 s before the shot; another failure ends the volley even if shots are left.
  SearchTargets(AddCnt);
  if (!Targets.empty())
    AtkDelay.Init(kResearchDelay);
  else
    StateChange(EState::attack_end, 0.0f, 0.0f);
}

void OUnit_SunShangxiang::StateChange_Attack_End() {
  AmingEnd();
  CycleTargets.clear();
}

// The base class's attack start runs once per volley. Later shots only play the attack sound, so
// whatever the base ties to an attack is not repeated for each of them.
void OUnit_SunShangxiang::StartActiveAtk() {
  if (IsCycleFirstAtk) {
    IsCycleFirstAtk = false;
    OUnit::StartActiveAtk();
  } else {
    SND_Play(EObjSndMode::Atk);
  }
  StartAtk_Main();
}

// --- aiming ------------------------------------------------------------------------------------

void OUnit_SunShangxiang::SearchTargets(int count) {
  std::optional<std::vector<OEnemy*>> result = Search_Target(count);
  if (!result || result->empty()) {
    AmingEnd();
    return;
  }
  const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
  // Entries are trimmed or added to fit the count and otherwise reused, so marks already shown
  // move on to new enemies. They are held by pointer because their callbacks capture the entry's
  // address, which must stay the same when the vector grows.
  while (Targets.size() > n) {
    Targets.back()->End();
    Targets.pop_back();
  }
  while (Targets.size() < n) Targets.push_back(std::make_unique<TargetMng>());
  for (std::size_t i = 0; i < n; ++i) {
    Targets[i]->SetTarget((*result)[i]);
    SetAming(*Targets[i]);
  }
  if (OEnemy* first = (*result)[0]) SetTargetPos(static_cast<BattleObjBase*>(first));
}

void OUnit_SunShangxiang::AmingEnd() {
  for (auto it = Targets.rbegin(); it != Targets.rend(); ++it) (*it)->End();
  Targets.clear();
}

// With grade search on, a Boss beats an Elite and an Elite beats a Normal however far away it
// stands; distance only decides within one grade. Otherwise the nearest enemy wins. An empty list
// gives null.
OEnemy* OUnit_SunShangxiang::Search_Target_2(std::vector<OEnemy*> list) {
  if (list.empty()) return nullptr;
  if (!IsGradeSearch()) return GetTargetNearEnemy(list);
  for (EEnemyGrade g : {EEnemyGrade::Boss, EEnemyGrade::Elite, EEnemyGrade::Normal}) {
    std::vector<OEnemy*> of;
    for (OEnemy* e : list) {
      if (GradeOf(e) == g) of.push_back(e);
    }
    if (!of.empty()) return GetTargetNearEnemy(of);
  }
  return nullptr;
}

// The first slot prefers an enemy that has not yet been first in this volley, so successive shots
// move their lead target around; once all have had a turn, it falls back to the full list. A
// picked enemy leaves the source, so no enemy fills two slots. With two ungraded picks possible
// and a count of 3, the result is two enemies and one null. CycleTargets is only compared by
// address, never dereferenced.
std::optional<std::vector<OEnemy*>> OUnit_SunShangxiang::Search_Target(int count) {
  OMap* map = Map();
  if (map == nullptr) return std::nullopt;
  std::vector<OEnemy*> source = map->GetPlayEnemys(true, false);
  if (source.empty()) return std::nullopt;
  std::vector<OEnemy*> result;
  for (int i = 0; i < count; ++i) {
    OEnemy* pick = nullptr;
    if (i == 0) {
      std::vector<OEnemy*> fresh;
      for (OEnemy* e : source) {
        if (std::find(CycleTargets.begin(), CycleTargets.end(), e) == CycleTargets.end()) fresh.push_back(e);
      }
      pick = Search_Target_2(fresh);
      if (pick != nullptr) CycleTargets.push_back(pick);
    }
    if (pick == nullptr) pick = Search_Target_2(source);
    result.push_back(pick);
    if (pick != nullptr) source.erase(std::remove(source.begin(), source.end(), pick), source.end());
  }
  return result;
}

// A mark that is still looping is simply pointed at the new target. One that is missing or already
// ending is replaced by a freshly loaded mark, and an effect of the wrong type is removed at once
// instead of being left behind.
void OUnit_SunShangxiang::SetAming(TargetMng& entry) {
  OEff_Sun_Shangxiang_Aming* mark = entry.Aming();
  if (mark != nullptr && mark->IsPlay && !mark->IsEndPlay()) {
    mark->SetTarget(entry.Target());
    return;
  }
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Sun_Shangxiang_Aming, GetElement(), GetUnitIdx());
  auto* fresh = dynamic_cast<OEff_Sun_Shangxiang_Aming*>(eff);
  if (fresh == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  // The entry subscribes to the mark's end and the target is set before OnPlay, so the mark starts
  // in the right place and an end during its start is not missed. Without a target it starts at
  // the hero's attack position.
  entry.SetAming(fresh);
  fresh->SetTarget(entry.Target());
  if (entry.Target() == nullptr) fresh->SetPosition(GetAtkPosition());
  fresh->OnPlay();
}

// The answer multiplies the shots still left: 3 shots and an answer of 2 give 6. An answer of 0 or
// less leaves the count alone, so it cannot cut the volley short.
void OUnit_SunShangxiang::Check_InZhugeLiangAtk(OEnemy* enemy) {
  auto* zhuge = dynamic_cast<OUnit_ZhugeLiang*>(GetTeamUnit(static_cast<int>(EUnitName::Zhuge_Liang)));
  if (zhuge == nullptr) return;
  const int times = zhuge->Check_Unit_SunShangxiang(enemy);
  if (times > 0) AtkCnt *= times;
}

// --- shots -------------------------------------------------------------------------------------

void OUnit_SunShangxiang::StartAtk_Main() {
  if (Targets.empty()) return;
  StartMuzzleEff(EEffName::Sun_Shangxiang_Muzzle);
  // A hit may end targets and marks: the pairs are read first.
  std::vector<std::pair<engine::Ref<OEff_Sun_Shangxiang_Aming>, engine::Ref<OEnemy>>> shots;
  for (const auto& entry : Targets) shots.emplace_back(entry->Aming(), entry->Target());
  for (auto& [mark, target] : shots) OnTrigger_Main(mark.Get(), target.Get());
}

// Adds two percentages to the attack's own: the kill bonus of this volley and a share that follows
// the target's health. With a start value of 40, an enemy at 75 of 100 HP adds 40 * 0.75 = 30, and
// a nearly dead one adds almost nothing.
float OUnit_SunShangxiang::GetDamage_Main(OEnemy* target, bool isCri) {
  float per = DieAddDMG;
  const int hp = A(Atk::Main_HP_AddDMG);
  if (IsUseSubAtk(hp) && target != nullptr && target->MaxHP > 0.0f) per += GetStart(hp) * (target->HP / target->MaxHP);
  DmgData d;
  SetAtkDmgData(A(Atk::Main), target, d, isCri, false);
  d.per += per;
  return static_cast<float>(d.Calc());
}

// Resolves one target of a shot. A dead or vanished target is skipped, which covers enemies killed
// by an earlier pair of the same shot. The mark may be null; the hero then stands in as the source
// of the hit. When the hit is not applied, nothing below it happens.
void OUnit_SunShangxiang::OnTrigger_Main(OEff* mark, OEnemy* target) {
  if (target == nullptr || target->Type != BattleObjType::Enemy || target->IsDie()) return;
  if (mark != nullptr) mark->SetPassTarget(target, 0.0f);
  const int m = A(Atk::Main);
  const bool isCri = CheckCri(target, m);
  // Read before the hit, because the hit may end the enemy while the flash still has to appear
  // where it stood.
  const engine::Vec3 at = target->GetOffsetPosition();
  // The burn is tried before the damage, whatever the damage's fate.
  StartAtk_Main_EleDMG(target);
  const float dmg = GetDamage_Main(target, isCri);
  if (!HitEnemy(target, mark != nullptr ? static_cast<BattleObjBase*>(mark) : this, m, dmg, isCri, false)) return;
  StartTimedEff(EEffName::Sun_Shangxiang_Atk_Hit, at, kHitFlashLife, 1.0f);
  if (BattleHost* host = BATTLEHOST()) host->PlayEffSound(kSndAtk);
  StartAtk_Shuriken(target, false);
  // Counted as soon as the kill happens, so the remaining targets of the same shot already gain
  // the higher bonus.
  Check_Die_AddDMG(target);
  Check_Main_Explosion(target);
  StartAtk_Unit_ZhangFei(target);
  StartAtk_Unit_XiahouDun(target);
  if (const StatMng_Player* stat = Stat()) stat->ChipOps.Effects.UNIT_SUNSHANGXIANG_USE_BUFF_STOP.Apply(target, this);
}

// An enemy that is already burning is left alone, so repeated shots do not renew the fire. Without
// a burn record for this attack nothing is applied; otherwise the chance is handed to SetBuff
// along with the time and strength.
void OUnit_SunShangxiang::StartAtk_Main_EleDMG(OEnemy* target) {
  const StatMng_Player* stat = Stat();
  if (target == nullptr || target->IsDie() || stat == nullptr || target->IsBuff(EBuffType::EleDMG_Fire)) return;
  const int m = A(Atk::Main);
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), m, EBuffType::EleDMG_Fire);
  if (rec == nullptr) return;
  target->SetBuff(rec, this, {}, GetStat(m, EOptionType::EleDMG_Fire_Prob), GetStat(m, EOptionType::EleDMG_Fire_Time_Per),
                  GetStat(m, EOptionType::EleDMG_Fire_Time), 0.0f, 0.0f, 0.0f, GetStat(m, EOptionType::EleDMG_Fire_Per),
                  GetStat(m, EOptionType::EleDMG_Fire));
}

// Each kill adds the start value up to the end value: with 10 and 25, three kills give 10, 20 and
// then 25.
void OUnit_SunShangxiang::Check_Die_AddDMG(OEnemy* target) {
  const int a = A(Atk::Die_AddDMG);
  if (target == nullptr || !target->IsDie() || !IsUseSubAtk(a)) return;
  DieAddDMG = std::min(DieAddDMG + GetStart(a), GetEnd(a));
}

// Timer effects take their life through SetTime and others through the casting time, so both kinds
// end by themselves. The hit callback is cleared because this effect is for show and must not deal
// damage.
void OUnit_SunShangxiang::StartTimedEff(EEffName name, engine::Vec3 pos, float life, float scale) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(name, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff))
    timer->SetTime(life);
  else
    eff->SetCastingTime(life);
  eff->SetPosition(pos);
  SetUniformScale(eff, scale);
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

// The area must be set before OnPlay, since it decides how far the blast reaches. The callback
// holds the hero by reference object, so a blast that outlives her does nothing. Unlike the
// shurikens, it does not list the struck enemy as passed.
void OUnit_SunShangxiang::Check_Main_Explosion(OEnemy* target) {
  const engine::Ref<OUnit_SunShangxiang> self(this);
  const int a = A(Atk::Main_Explosion);
  OMap* map = Map();
  if (target == nullptr || map == nullptr || !IsUseSubAtk(a)) return;
  OEff* eff = map->Load_Eff(EEffName::Sun_Shangxiang_Explosion, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff))
    timer->SetTime(kExplosionLife);
  else
    eff->SetCastingTime(kExplosionLife);
  eff->SetPosition(target->GetOffsetPosition());
  SetUniformScale(eff, GetArea(a));
  eff->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_SunShangxiang* s = self.Get()) s->OnTrigger_Main_Explosion(e, t);
  });
  eff->OnPlay();
}

void OUnit_SunShangxiang::OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const int a = A(Atk::Main_Explosion);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  SetAtkDmgData(a, enemy, d, isCri, false);
  HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, true);
}

// Throws a burst from the hit enemy in random directions. The chance for extra blades is rolled
// once for the burst, not per blade: a count of 2 and an end value of 1.0 give 3 on success. Area,
// speed and piercing are read once and shared by the whole burst.
void OUnit_SunShangxiang::StartAtk_Shuriken(OEnemy* enemy, bool small) {
  const engine::Ref<OUnit_SunShangxiang> self(this);
  const int a = A(small ? Atk::Shuriken_Small : Atk::Shuriken);
  OMap* map = Map();
  if (enemy == nullptr || map == nullptr || !IsUseSubAtk(a)) return;
  const float area = GetArea(a);
  const float life = GetCastingTime(a);
  const float speed = GetSpeed(a);
  const int piercing = GetPiercing(a);
  int count = GetCnt(a);
  const engine::Vec3 from = enemy->GetOffsetPosition();
  if (GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "shuriken")) count += Utile_Class_Math::RoundToint(GetEnd(a));
  for (int i = 0; i < count; ++i) {
    OEff* eff = map->Load_Eff(small ? EEffName::Sun_Shangxiang_Shuriken_Small : EEffName::Sun_Shangxiang_Shuriken,
                              GetElement(), GetUnitIdx());
    auto* s = dynamic_cast<OEff_Move*>(eff);
    if (s == nullptr) {
      if (eff != nullptr) eff->Remove();
      return;
    }
    s->SetCastingTime(life);
    s->SetSpeed(speed);
    s->SetPiercing(piercing);
    s->SetPosition(from);
    s->SetPassTarget(enemy, 0.0f);  // never back into the enemy it came from
    SetUniformScale(s, area);
    s->SetMoveType_Angle(Utile_Class_Math::Get_RandomStatic(Rand(), 0.0f, 360.0f));
    s->SetTriggerCB([self, small](OEff* e, BattleObjBase* t) {
      if (OUnit_SunShangxiang* h = self.Get()) h->OnTrigger_Shuriken(e, t, small);
    });
    s->OnPlay();
  }
}

// The enemy is marked as passed before the damage, so this blade cannot strike it again. Only a
// large blade's applied hit throws small ones, and small ones never split, which keeps the chain
// at two steps.
void OUnit_SunShangxiang::OnTrigger_Shuriken(OEff* eff, BattleObjBase* target, bool small) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const int a = A(small ? Atk::Shuriken_Small : Atk::Shuriken);
  eff->SetPassTarget(enemy, 0.0f);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  SetAtkDmgData(a, enemy, d, isCri, false);
  if (HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, true)) {
    const engine::Object* o = eff->GetObject();
    StartTimedEff(EEffName::Sun_Shangxiang_Hit, enemy->GetOffsetPosition(), kHitFlashLife,
                  o != nullptr ? o->LocalScale().x : 1.0f);
    if (!small) StartAtk_Shuriken(enemy, true);
  }
  // The hit may already have ended the blade, so the check is made only while it plays. It also
  // runs when the damage was not applied.
  if (eff->IsPlay) eff->CheckPiercing();
}

// --- team-ups ------------------------------------------------------------------------------------

void OUnit_SunShangxiang::StartAtk_Unit_ZhangFei(OEnemy* enemy) {
  if (enemy == nullptr || !IsUseSubAtk(A(Atk::Unit_ZhangFei))) return;
  if (auto* zhang = dynamic_cast<OUnit_ZhangFei*>(GetTeamUnit(static_cast<int>(EUnitName::Zhang_Fei)))) {
    zhang->Start_Sub_Land_Mine(OUnit_ZhangFei::Get_Sub_Land_Mine_Pos(enemy->GetPosition()));
    NoteTeamUp(A(Atk::Unit_ZhangFei));
  }
}

// Needs a kill, a successful roll and Xiahou Dun in the team.
void OUnit_SunShangxiang::StartAtk_Unit_XiahouDun(OEnemy* enemy) {
  const int a = A(Atk::Unit_XiahouDun);
  if (enemy == nullptr || !enemy->IsDie() || !IsUseSubAtk(a)) return;
  if (!GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "xiahoudun")) return;
  if (auto* x = dynamic_cast<OUnit_XiahouDun*>(GetTeamUnit(static_cast<int>(EUnitName::Xiahou_Dun)))) {
    // The three negative distances ask Pley_Electric to use his own bolt values, so this bolt
    // follows his upgrades and not hers.
    x->Pley_Electric(enemy->GetOffsetPosition(), 1, -1.0f, -1.0f, -1.0f);
    NoteTeamUp(a);
  }
}
