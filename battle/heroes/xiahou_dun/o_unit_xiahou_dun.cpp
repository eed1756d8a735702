/*
 * Drives a charge, a thrown axe and what follows from each landing. The charge keeps looking for a
 * target while it fires bolts and tends links borrowed from Cao Cao; when it is over and a living
 * target exists, the axe flies. MoveEnd then handles each landing: explosion, field, bolts, and a
 * jump to the next enemy or the axe's removal. Enemies struck by an explosion are noted on the
 * axe, so later landings and jumps of the same throw pass them over. Callbacks hold the hero
 * through a reference object, so effects may outlive him.
 */
#include "battle/heroes/xiahou_dun/o_unit_xiahou_dun.h"

#include <algorithm>
#include <any>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_throw.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/cao_cao/o_unit_cao_cao.h"
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::LiveEnemy;
using hero_helpers::PlaneDistance;
using hero_helpers::SetLife;
using Atk = OUnit_XiahouDun::AtkName;
using Mode = OUnit_XiahouDun::ElecTargetMode;
constexpr int A(Atk a) { return static_cast<int>(a); }
// The modes are bit flags, so one value can name both the near and the far group.
bool Has(Mode mode, Mode flag) { return (static_cast<int>(mode) & static_cast<int>(flag)) != 0; }

constexpr int kSndAtk = 111;
constexpr float kExplosionLife = 1.0f;
constexpr float kSearchPause = 0.1f;
constexpr float kAtkIdleTime = 3.0f;
constexpr float kLinkMoveTime = 0.15f;
/// The axe carries its explosions' link under this key (beside the jump count).
constexpr int AXE_VALUE_KEY_LINK = 1;

void SetScale(OEff* eff, engine::Vec3 scale) {
  if (engine::Object* o = eff->GetObject()) o->SetLocalScale(scale);
}

// The list must not be empty, because the index is drawn from its size; the callers test this
// first. Without remove the same entry can be drawn again on a later call.
template <typename T>
T RandomPick(engine::Random& random, std::vector<T>& list, bool remove) {
  const int i = Utile_Class_Math::Get_RandomStatic(random, 0, static_cast<int>(list.size()));
  T picked = list[static_cast<std::size_t>(i)];
  if (remove) list.erase(list.begin() + i);
  return picked;
}
}  // namespace

// The links belong to Cao Cao's effects and may still be playing, so the subscriptions are taken
// back before this unit goes.
void OUnit_XiahouDun::OnDestroy() {
  ClearCaoCaoLinks();
  OUnit::OnDestroy();
}

// --- cycle ---------------------------------------------------------------------------------------

void OUnit_XiahouDun::Proc_Idle(float deltatime, float runtime) {
  (void)deltatime, (void)runtime;
  if (CastingTime.IsEnd() && Check_Proc_Idle_End()) StateChange(EState::charge, 0.0f, 0.0f);
}

// The order counts: AtkDis is read before the search that uses it, and ChargeCasting is set before
// the Cao Cao links, which are given its time as their life. The bolt counter also starts afresh
// here.
void OUnit_XiahouDun::StateChange_Charge() {
  AtkDis = GetAtk_DIS(A(Atk::Main), true);
  SetTargetPos(static_cast<BattleObjBase*>(SearchEnemy_Main()));
  SearchInterval.Init(kSearchPause);
  Set_Charge_Electric_Interval();
  const float charge = GetCastingTime(A(Atk::Charge));
  ChargeCasting.Init(charge);
  StartChargeEff(charge);
  StartAtk_Unit_CaoCao();
}

// Shared by the charge and charge_idle states, so the timer runs on when the animation changes.
// Links are topped up after the timer has moved, so new ones get the time that really remains.
void OUnit_XiahouDun::Proc_Charge(float deltatime, float runtime) {
  (void)runtime;
  SearchMainTarget(deltatime);
  Check_Charge_Electric_Interval(deltatime);
  ChargeCasting.Update(-deltatime);
  Check_Unit_CaoCao();
  // A finished charge is not enough. With nobody in reach the hero stays charged and keeps
  // searching, and attacks on the first step that has a living target.
  if (ChargeCasting.IsEnd() && Target != nullptr && !Target->IsDie()) StateChange(EState::attack, 0.0f, 0.0f);
}

void OUnit_XiahouDun::Proc_Charge_Idle(float deltatime, float runtime) { Proc_Charge(deltatime, runtime); }

void OUnit_XiahouDun::SpineAnimComplate(const engine::anim::TrackEntry& trackEntry) {
  if (trackEntry.Animation().name == "charge") {
    StateChange(EState::charge_idle, 0.0f, 0.0f);
    return;
  }
  StateChange(EState::idle, 0.0f, 0.0f);
}

// Sets a limit of 3 seconds on this state, after which Proc_Attack_Idle returns to idle even if no
// animation end arrives.
void OUnit_XiahouDun::StateChange_Attack_Idle() { AtkIdleTime.Init(kAtkIdleTime); }

void OUnit_XiahouDun::Proc_Attack_Idle(float deltatime, float runtime) {
  if (!AtkIdleTime.IsUse()) return;
  AtkIdleTime.Update(-deltatime);
  if (AtkIdleTime.IsEnd()) StateChange(EState::idle, deltatime, runtime);
}

void OUnit_XiahouDun::StartActiveAtk() {
  OUnit::StartActiveAtk();
  StartAtk_Main();
}

// Searches within AtkDis, so StateChange_Charge must have set that range beforehand. The result is
// null when nobody is in range.
OEnemy* OUnit_XiahouDun::SearchEnemy_Main() {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(AtkDis, true, IsSearchStealth());
  return hero_helpers::NearestEnemy(*map, GetAtkPosition(), list, IsGradeSearch());
}

// A living target is kept even if another comes nearer. Only without one does the pause count
// down, so the map is searched about every 0.1 s and not on each frame.
void OUnit_XiahouDun::SearchMainTarget(float deltatime) {
  if (Target != nullptr && !Target->IsDie()) return;
  SearchInterval.Update(-deltatime);
  if (SearchInterval.IsPlay()) return;
  SetTargetPos(static_cast<BattleObjBase*>(SearchEnemy_Main()));
  SearchInterval.Init(kSearchPause);
}

void OUnit_XiahouDun::StartChargeEff(float time) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Xiahou_Dun_Charge, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  SetLife(eff, time);
  eff->SetPosition(GetPosition());
  SetScale(eff, {1.0f, 1.0f, 1.0f});
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

// --- axe -----------------------------------------------------------------------------------------

OEff_Throw* OUnit_XiahouDun::StartAtk_Main() {
  const engine::Ref<OUnit_XiahouDun> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  // The target may have died between the end of the charge and the throw, so a new one is looked
  // for. If none is found, the axe still flies, to the position last stored in TargetPos.
  OEnemy* target = Target != nullptr && !Target->IsDie() ? Target : SearchEnemy_Main();
  if (target != nullptr) SetTargetPos(static_cast<BattleObjBase*>(target));
  OEff* eff = map->Load_Eff(EEffName::Xiahou_Dun_Atk, GetElement(), GetUnitIdx());
  auto* axe = dynamic_cast<OEff_Throw*>(eff);
  if (axe == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  axe->SetSpeed(GetSpeed(A(Atk::Main)));
  axe->SetPosition(GetAtkPosition());
  axe->SetTarget(TargetPos);
  // The count is jumps, not landings: a value of 2 allows three landings, the throw itself and two
  // jumps.
  axe->SetValue(OEff_Throw::VALUE_JUMP_CNT, GetCnt(A(Atk::Main)));
  // The explosions reach the axe through this link, which its end empties.
  auto link = std::make_shared<AxeLink>();
  link->Axe = engine::Ref<OEff_Throw>(axe);
  // The callback holds the link weakly, so it does not keep the link alive by itself. The axe and
  // its explosions share ownership through their values. Each throw makes a new link, so an
  // explosion of an earlier throw finds an empty one and cannot mark enemies on a reused axe.
  const std::weak_ptr<AxeLink> weak = link;
  link->EndId = axe->SetEndCB([weak](BattleObjBase* a) {
    if (AxeLinkPtr l = weak.lock()) {
      a->RemoveEndCB(l->EndId);
      l->EndId = 0;
      l->Axe.Reset();
    }
  });
  axe->SetValue(AXE_VALUE_KEY_LINK, std::any(link));
  axe->SetMoveEndCB([self](OEff* a) {
    if (OUnit_XiahouDun* x = self.Get()) x->MoveEnd(a);
  });
  axe->OnPlay();
  return axe;
}

// Runs at each landing. The explosion goes first, because the enemies it strikes while starting
// are marked on the axe, and both the bolts and the jump search read those marks. The bolts then
// prefer enemies the axe has not touched.
void OUnit_XiahouDun::MoveEnd(OEff* eff) {
  auto* axe = dynamic_cast<OEff_Throw*>(eff);
  if (axe == nullptr) return;
  const AxeLinkPtr link = axe->GetValueAs<AxeLinkPtr>(AXE_VALUE_KEY_LINK).value_or(nullptr);
  const float area = Start_Main_Explosion(axe, link);
  if (BattleHost* host = BATTLEHOST()) host->PlayEffSound(kSndAtk);
  StartAtk_Main_Hit_Electric(axe, area);
  // The hits and team-ups above may have ended the axe, and an ended axe must be neither steered
  // nor removed again.
  if (!axe->IsPlay) return;
  const int jumps = axe->GetValueAs<int>(OEff_Throw::VALUE_JUMP_CNT).value_or(0);
  OEnemy* next = jumps > 0 ? Search_JumpTarget(axe) : nullptr;
  if (next == nullptr) {
    axe->Remove();
    return;
  }
  axe->SetTarget(next->GetOffsetPosition());
  // With 2 jumps stored, the landings see 2, 1 and 0, and the last one removes the axe. PlayInit
  // starts the next flight only after the new target and count are in place.
  axe->SetValue(OEff_Throw::VALUE_JUMP_CNT, jumps - 1);
  axe->PlayInit();
}

// Among enemies this throw has not struck, takes the nearest that is at least REF_DIS_SCALE away,
// so the jump is a visible distance. At 0.4, 1.3 and 2 times that length it picks 1.3; with only
// 0.4 and 0.7 it falls back to 0.4. Null means that no unstruck enemy is left.
OEnemy* OUnit_XiahouDun::Search_JumpTarget(const OEff* axe) {
  OMap* map = Map();
  if (map == nullptr || axe == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(true, false);
  std::erase_if(list, [axe](const OEnemy* e) { return axe->IsPassTarget(e); });
  if (list.empty()) return nullptr;
  const engine::Vec3 from = axe->GetPosition();
  map->SortNear(from, list);
  for (OEnemy* e : list)
    if (PlaneDistance(from, e->GetPosition()) >= GameValue::REF_DIS_SCALE) return e;
  return list.front();
}

// --- explosions ----------------------------------------------------------------------------------

float OUnit_XiahouDun::Check_Main_Explosion_AddScale() {
  const int s = A(Atk::Explosion_Scale);
  const float grow = IsUseSubAtk(s) ? GetStart(s) * ChargeCasting.Max : 0.0f;
  return GetArea(A(Atk::Main_Explosion)) + grow;
}

// Returns the blast size even when no effect could be loaded, since the caller passes it on.
// Values, pass list and callback must all be set before OnPlay, because hits may come during that
// call.
float OUnit_XiahouDun::Start_Main_Explosion(OEff_Throw* axe, const AxeLinkPtr& link) {
  const engine::Ref<OUnit_XiahouDun> self(this);
  const float area = Check_Main_Explosion_AddScale();
  OMap* map = Map();
  if (map == nullptr || axe == nullptr) return area;
  const engine::Vec3 pos = axe->GetPosition();
  if (OEff* eff = map->Load_Eff(EEffName::Xiahou_Dun_Explosion, GetElement(), GetUnitIdx())) {
    SetLife(eff, kExplosionLife);
    eff->SetPosition(pos);
    eff->SetValue(EXPLOSION_VALUE_KEY_HITCNT, 0);
    eff->SetValue(XIAHOUDUN_VALUE_KEY_ONE_MORE_STATE, false);
    eff->SetValue(EXPLOSION_VALUE_KEY_ONE_MORE, false);
    if (link) eff->SetValue(EXPLOSION_VALUE_KEY_MAIN_EFF, std::any(link));
    // Enemies struck by earlier landings of this throw are copied in, so one throw does not damage
    // them twice with its normal explosions.
    for (BattleObjBase* passed : axe->GetPassTargets()) eff->SetPassTarget(passed, 0.0f);
    SetScale(eff, {area, area, area});
    eff->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
      if (OUnit_XiahouDun* x = self.Get()) x->OnTrigger_Main_Explosion(e, t);
    });
    eff->OnPlay();
    // The flag can only be set by a hit, and it is read once right after OnPlay, so only hits made
    // during the start can earn the second blast.
    if (eff->GetValueAs<bool>(EXPLOSION_VALUE_KEY_ONE_MORE).value_or(false)) Start_Main_Explosion_OneMore(pos, area);
  }
  const BattleObjBase* bunker = BunkerObj();
  // The field is turned along the line from the bunker to the landing point; without a bunker the
  // origin is used instead.
  const engine::Vec3 from = bunker != nullptr ? bunker->GetPosition() : engine::Vec3{};
  Start_Main_Field(pos, Utile_Class_Math::GetAngle_Z(from, pos), area);
  StartAtk_Unit_ZhaoYun(pos);
  return area;
}

// Repeats the blast at the same point and size. It carries no pass list and no link to the axe, so
// it may strike the same enemies again and leaves no marks. The state flag set to true keeps it
// from earning another repeat.
OEff* OUnit_XiahouDun::Start_Main_Explosion_OneMore(engine::Vec3 point, float area) {
  const engine::Ref<OUnit_XiahouDun> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Xiahou_Dun_Explosion, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  SetLife(eff, kExplosionLife);
  eff->SetPosition(point);
  eff->SetValue(EXPLOSION_VALUE_KEY_HITCNT, 0);
  eff->SetValue(XIAHOUDUN_VALUE_KEY_ONE_MORE_STATE, true);
  eff->SetValue(EXPLOSION_VALUE_KEY_ONE_MORE, false);
  SetScale(eff, {area, area, area});
  eff->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_XiahouDun* x = self.Get()) x->OnTrigger_Main_Explosion(e, t);
  });
  eff->OnPlay();
  return eff;
}

float OUnit_XiahouDun::GetDamage_Main_Explosion(OEnemy* enemy, bool isCri) {
  DmgData d;
  SetAreaDmgData(A(Atk::Main_Explosion), enemy, d, isCri, false);
  return static_cast<float>(d.Calc());
}

void OUnit_XiahouDun::OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const int m = A(Atk::Main_Explosion);
  const bool isCri = CheckCri(enemy, m);
  if (!HitEnemy(enemy, eff, m, GetDamage_Main_Explosion(enemy, isCri), isCri, true)) return;
  ApplyBuff(enemy, m, EBuffType::Stop);
  // A repeated blast stops here: it deals damage and may stun, but it counts no hits, calls no
  // Guan Yu and rolls for no further blast.
  if (eff->GetValueAs<bool>(XIAHOUDUN_VALUE_KEY_ONE_MORE_STATE).value_or(false)) return;
  const int hits = eff->GetValueAs<int>(EXPLOSION_VALUE_KEY_HITCNT).value_or(0) + 1;
  eff->SetValue(EXPLOSION_VALUE_KEY_HITCNT, hits);
  // The axe only while it still plays this throw: a reused axe is none of this explosion's.
  if (const AxeLinkPtr link = eff->GetValueAs<AxeLinkPtr>(EXPLOSION_VALUE_KEY_MAIN_EFF).value_or(nullptr)) {
    if (OEff_Throw* axe = link->Axe.Get()) axe->SetPassTarget(enemy, 0.0f);
  }
  StartAtk_Unit_GuanYu(enemy);
  // Rolled on the first applied hit only, so a blast that strikes ten enemies has the same chance
  // of repeating as one that strikes a single enemy.
  if (hits == 1) {
    if (const StatMng_Player* stat = Stat(); stat != nullptr && stat->ChipOps.Effects.UNIT_XIAHOUDUN_ONE_MORE_PROB.Roll(Rand()))
      eff->SetValue(EXPLOSION_VALUE_KEY_ONE_MORE, true);
  }
}

// Slow reads its own set of options; a different type is given the Stop options, so a new kind of
// buff needs its own branch. Dead enemies and attacks without a record for the type are skipped.
void OUnit_XiahouDun::ApplyBuff(OEnemy* enemy, int atk, EBuffType type) {
  const StatMng_Player* stat = Stat();
  if (enemy == nullptr || enemy->IsDie() || stat == nullptr) return;
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), atk, type);
  if (rec == nullptr) return;
  if (type == EBuffType::Slow) {
    enemy->SetBuff(rec, this, {}, GetStat(atk, EOptionType::Slow_Prob), GetStat(atk, EOptionType::Slow_Time_Per),
                   GetStat(atk, EOptionType::Slow_Time), 0.0f, 0.0f, 0.0f, GetStat(atk, EOptionType::Slow_Per),
                   GetStat(atk, EOptionType::Slow));
    return;
  }
  enemy->SetBuff(rec, this, {}, GetStat(atk, EOptionType::Stop_Prob), GetStat(atk, EOptionType::Stop_Time_Per),
                 GetStat(atk, EOptionType::Stop_Time));
}

// --- electric field ------------------------------------------------------------------------------

OEff* OUnit_XiahouDun::Start_Main_Field(engine::Vec3 point, float angle, float size) {
  const engine::Ref<OUnit_XiahouDun> self(this);
  const int f = A(Atk::Main_Field);
  OMap* map = Map();
  if (map == nullptr || !IsUseSubAtk(f)) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Xiahou_Dun_Electric_Field, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  eff->SetCastingTime(GetCastingTime(f));
  eff->SetIntervalTime(GetInterval(f));
  eff->SetIntervalCB(Get_Main_Field_Electric_IntervalTime(), [self](OEff* field) {
    if (OUnit_XiahouDun* x = self.Get()) x->Start_Main_Field_Electric(field);
  });
  eff->SetPosition(point);
  SetScale(eff, {size, GetArea(f), 1.0f});
  if (engine::Object* o = eff->GetObject()) o->SetRotation(angle);
  eff->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_XiahouDun* x = self.Get()) x->OnTrigger_Main_Field(e, t);
  });
  eff->SetValue(OEff::VALUE_KEY_TICK_ON_END, true);
  eff->OnPlay();
  return eff;
}

float OUnit_XiahouDun::GetDamage_Main_Field(OEnemy* enemy, bool isCri) {
  DmgData d;
  SetAreaDmgData(A(Atk::Main_Field), enemy, d, isCri, false);
  return static_cast<float>(d.Calc());
}

void OUnit_XiahouDun::OnTrigger_Main_Field(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const int f = A(Atk::Main_Field);
  const bool isCri = CheckCri(enemy, f);
  if (!HitEnemy(enemy, eff, f, GetDamage_Main_Field(enemy, isCri), isCri, true)) return;
  ApplyBuff(enemy, f, EBuffType::Slow);
  ApplyBuff(enemy, f, EBuffType::Stop);
}

// --- team-ups ------------------------------------------------------------------------------------

void OUnit_XiahouDun::StartAtk_Unit_ZhaoYun(engine::Vec3 point) {
  const int a = A(Atk::Unit_ZhaoYun);
  OMap* map = Map();
  if (map == nullptr || !IsUseSubAtk(a)) return;
  auto* zhao = dynamic_cast<OUnit_ZhaoYun*>(GetTeamUnit(static_cast<int>(EUnitName::Zhao_Yun)));
  if (zhao == nullptr) return;
  if (map->GetPlayEnemys(point, GameValue::REF_DIS_SCALE * 2.5f, true, false).empty()) return;
  zhao->StartAtk_Sub(point, nullptr, Utile_Class_Math::RoundToint(GetStat(a, EOptionType::EndBase)));
  NoteTeamUp(a);
}

void OUnit_XiahouDun::StartAtk_Unit_GuanYu(OEnemy* enemy) {
  if (enemy == nullptr || !IsUseSubAtk(A(Atk::Unit_GuanYu))) return;
  if (auto* guan = dynamic_cast<OUnit_GuanYu*>(GetTeamUnit(static_cast<int>(EUnitName::Guan_Yu)))) {
    guan->Start_Rupture(enemy->GetOffsetPosition());
    NoteTeamUp(A(Atk::Unit_GuanYu));
  }
}

// Only gives up the subscriptions and the list; the links themselves play on. Without this, their
// later end would still call back for entries that are gone.
void OUnit_XiahouDun::ClearCaoCaoLinks() {
  for (LentLink& l : Unit_CaoCao_Reflexs) {
    if (OEff_Tree* t = l.Link.Get(); t != nullptr && l.EndId != 0) t->RemoveEndCB(l.EndId);
  }
  Unit_CaoCao_Reflexs.clear();
}

// Takes over links that are still playing and watches their end. The callback looks its entry up
// by address each time, because positions in the list shift as other links end.
void OUnit_XiahouDun::AddCaoCaoLinks(const std::vector<OEff_Tree*>& links) {
  const engine::Ref<OUnit_XiahouDun> self(this);
  for (OEff_Tree* link : links) {
    if (link == nullptr || !link->IsPlay) continue;
    LentLink l;
    l.Link = engine::Ref<OEff_Tree>(link);
    // An ended link leaves the list inside its own end notice, before the pool reuses it.
    l.EndId = link->SetEndCB([self](BattleObjBase* ended) {
      OUnit_XiahouDun* x = self.Get();
      if (x == nullptr) return;
      auto& list = x->Unit_CaoCao_Reflexs;
      auto it = std::find_if(list.begin(), list.end(), [ended](const LentLink& e) { return e.Link.Get() == ended; });
      if (it == list.end()) return;
      // The subscription id lives in the entry, so it must be used before the entry is erased.
      ended->RemoveEndCB(it->EndId);
      list.erase(it);
    });
    Unit_CaoCao_Reflexs.push_back(l);
  }
}

std::vector<OEnemy*> OUnit_XiahouDun::CaoCaoTargets() const {
  std::vector<OEnemy*> out;
  for (const LentLink& l : Unit_CaoCao_Reflexs) {
    if (const OEff_Tree* t = l.Link.Get())
      if (OEnemy* e = t->GetTarget()) out.push_back(e);
  }
  return out;
}

// Starts the links for a new charge, after letting go of those from the one before. The wanted
// number stays in Unit_CaoCao_Cnt, so that Check_Unit_CaoCao can replace links that end early.
void OUnit_XiahouDun::StartAtk_Unit_CaoCao() {
  const engine::Ref<OUnit_XiahouDun> self(this);
  const int a = A(Atk::Unit_CaoCao);
  if (!IsUseSubAtk(a)) return;
  auto* cao = dynamic_cast<OUnit_CaoCao*>(GetTeamUnit(static_cast<int>(EUnitName::Cao_Cao)));
  if (cao == nullptr) return;
  ClearCaoCaoLinks();
  Unit_CaoCao_Cnt = GetCnt(a);
  AddCaoCaoLinks(cao->Create_Reflex_Mix(
      this, Unit_CaoCao_Cnt, ChargeCasting.Now,
      [self](OEff_Tree* t, OEnemy* e) {
        if (OUnit_XiahouDun* x = self.Get()) x->OnTrigger_Unit_CaoCao(t, e);
      },
      [self](OEff_Tree* t, OEff_Tree::EState s) {
        if (OUnit_XiahouDun* x = self.Get()) x->Unit_CaoCao_StateChange(t, s);
      },
      nullptr));
  NoteTeamUp(a);
}

// Fills the gap while the charge still runs: with 3 wanted and 1 left, it asks for 2 that last for
// the remaining charge time. The enemies already linked are handed over with the request. The cast
// keeps the subtraction signed, so a surplus gives a negative number and not a huge one.
void OUnit_XiahouDun::Check_Unit_CaoCao() {
  const engine::Ref<OUnit_XiahouDun> self(this);
  if (Unit_CaoCao_Cnt <= 0 || !ChargeCasting.IsPlay() || !IsUseSubAtk(A(Atk::Unit_CaoCao))) return;
  const int missing = Unit_CaoCao_Cnt - static_cast<int>(Unit_CaoCao_Reflexs.size());
  if (missing <= 0) return;
  auto* cao = dynamic_cast<OUnit_CaoCao*>(GetTeamUnit(static_cast<int>(EUnitName::Cao_Cao)));
  if (cao == nullptr) return;
  const std::vector<OEnemy*> passes = CaoCaoTargets();
  AddCaoCaoLinks(cao->Create_Reflex_Mix(
      this, missing, ChargeCasting.Now,
      [self](OEff_Tree* t, OEnemy* e) {
        if (OUnit_XiahouDun* x = self.Get()) x->OnTrigger_Unit_CaoCao(t, e);
      },
      [self](OEff_Tree* t, OEff_Tree::EState s) {
        if (OUnit_XiahouDun* x = self.Get()) x->Unit_CaoCao_StateChange(t, s);
      },
      &passes));
}

// Acts only when a link is looking for a new target. Enemies held by another of these links are
// taken out of Cao Cao's list, so two links do not settle on one enemy. With nobody left, no
// target is set here.
void OUnit_XiahouDun::Unit_CaoCao_StateChange(OEff_Tree* tree, OEff_Tree::EState state) {
  if (tree == nullptr || state != OEff_Tree::EState::SearchTarget) return;
  auto* cao = dynamic_cast<OUnit_CaoCao*>(GetTeamUnit(static_cast<int>(EUnitName::Cao_Cao)));
  if (cao == nullptr) return;
  std::vector<OEnemy*> list = cao->GetReflexTargets(tree->GetPosition(), nullptr, false);
  const std::vector<OEnemy*> taken = CaoCaoTargets();
  std::erase_if(list, [&](const OEnemy* e) { return std::find(taken.begin(), taken.end(), e) != taken.end(); });
  if (!list.empty()) tree->SetTarget(list.front(), kLinkMoveTime);
}

// The damage and the critical roll come from Cao Cao's attack 0, while the hit is dealt by this
// hero under his own attack number. If Cao Cao is no longer in the team, there is no damage.
void OUnit_XiahouDun::OnTrigger_Unit_CaoCao(OEff_Tree* tree, OEnemy* enemy) {
  auto* cao = dynamic_cast<OUnit_CaoCao*>(GetTeamUnit(static_cast<int>(EUnitName::Cao_Cao)));
  if (enemy == nullptr || enemy->IsDie() || cao == nullptr) return;
  const bool isCri = cao->CheckCri(enemy, 0);
  DmgData d;
  cao->GetPlayDmgData(0, false, d);
  cao->SetDisAtkUP(enemy, false, d.per);
  if (isCri) cao->SetCirDmgData(0, enemy, d.mula, d.add);
  HitEnemy(enemy, tree, A(Atk::Unit_CaoCao), static_cast<float>(d.Calc()), isCri, true);
}

// --- electric bolts ------------------------------------------------------------------------------

OEff* OUnit_XiahouDun::StartAtk_Electric(engine::Vec3 start, engine::Vec3 aim, float speed, float moveDis, EElement ele,
                                         int unit) {
  const engine::Ref<OUnit_XiahouDun> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Xiahou_Dun_Electric_Atk, ele, unit);
  auto* bolt = dynamic_cast<OEff_Move*>(eff);
  if (bolt == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  bolt->SetSpeed(speed);
  bolt->SetPosition(start);
  bolt->SetMoveDis(start, moveDis);
  bolt->SetMoveType_Angle(Utile_Class_Math::GetAngle_Z(start, aim));
  bolt->SetTriggerCB([self](OEff* b, BattleObjBase* t) {
    if (OUnit_XiahouDun* x = self.Get()) x->OnTrigger_Electric(b, t);
  });
  bolt->OnPlay();
  return bolt;
}

float OUnit_XiahouDun::GetDamage_Electric(OEnemy* enemy, bool isCri) {
  DmgData d;
  SetAreaDmgData(A(Atk::Electric), enemy, d, isCri, false);
  return static_cast<float>(d.Calc());
}

void OUnit_XiahouDun::OnTrigger_Electric(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  // Marked before the damage, so a bolt strikes each enemy once on its way.
  eff->SetPassTarget(enemy, 0.0f);
  const int e = A(Atk::Electric);
  const bool isCri = CheckCri(enemy, e);
  HitEnemy(enemy, eff, e, GetDamage_Electric(enemy, isCri), isCri, true);
}

// A negative moveDis stands for the bolt's own travel distance, while 0 is taken as given.
OEff* OUnit_XiahouDun::Pley_Electric_Target(engine::Vec3 start, OEnemy* target, float moveDis) {
  if (target == nullptr || target->IsDie()) return nullptr;
  const int e = A(Atk::Electric);
  if (moveDis < 0.0f) moveDis = GetMove_DIS(e);
  return StartAtk_Electric(start, target->GetOffsetPosition(), GetSpeed(e), moveDis, GetElement(), GetUnitIdx());
}

// Fires count bolts: first at enemies found by the search, then in random directions for the rest.
// Negative distances take the bolt's own values, and the outer one is added to the inner, so a
// start of 2 and an end of 3 give a ring from 2 to 5. The result holds the aims of bolts that were
// really launched.
std::vector<engine::Vec3> OUnit_XiahouDun::Pley_Electric(engine::Vec3 point, int count, float inDis, float outDis, float moveDis) {
  const int e = A(Atk::Electric);
  const float speed = GetSpeed(e);
  if (inDis < 0.0f) inDis = GetStart(e);
  if (outDis < 0.0f) outDis = inDis + GetEnd(e);
  if (moveDis < 0.0f) moveDis = GetMove_DIS(e);
  const std::vector<OEnemy*> list = Search_Target_Electric(point, count, inDis, outDis, ElecTargetMode::All);
  constexpr float r = GameValue::BUNKER_SHIELD_HSIZE;
  std::vector<engine::Vec3> aims;
  for (int i = 0; i < count; ++i) {
    engine::Vec3 aim;
    if (static_cast<std::size_t>(i) < list.size()) {
      aim = list[static_cast<std::size_t>(i)]->GetOffsetPosition();
    } else {
      const engine::Vec3 dir = Utile_Class_Math::AngleToDir(Utile_Class_Math::Get_RandomStatic(Rand(), 0.0f, 360.0f));
      // Bounds may come reversed: draw between the smaller and the larger.
      const float len = Utile_Class_Math::Get_RandomStatic(Rand(), std::min(inDis, outDis), std::max(inDis, outDis));
      aim = point + dir * len;
      const float d2 = aim.x * aim.x + aim.y * aim.y;
      // A random aim inside the shield circle around the origin is moved out to the side facing
      // away from the start. With r taken as 1, a start at (3, 0) and a length of 2.5 to the left,
      // the aim is (0.5, 0); its outward direction is turned round and gives (-3.5, 0). Near the
      // centre the drawn direction is used, because a vector of almost no length cannot be
      // normalized.
      if (d2 < r * r) {
        engine::Vec3 n = d2 < 0.0001f ? dir : engine::Vec3{aim.x, aim.y, 0.0f}.Normalized();
        if (n.x * point.x + n.y * point.y > 0.0f) n = n * -1.0f;
        aim = n * (len + r);
      }
    }
    if (StartAtk_Electric(point, aim, speed, moveDis, GetElement(), GetUnitIdx()) != nullptr) aims.push_back(aim);
  }
  return aims;
}

// Fires only at enemies that the search returns, with no random bolts to make up the count. The
// result may therefore be lower than count, and it tells the caller how many were launched.
int OUnit_XiahouDun::Pley_Electric_TargetCnt(engine::Vec3 point, int count, float inDis, float outDis, float moveDis) {
  const int e = A(Atk::Electric);
  const float speed = GetSpeed(e);
  if (inDis < 0.0f) inDis = GetStart(e);
  if (outDis < 0.0f) outDis = inDis + GetEnd(e);
  if (moveDis < 0.0f) moveDis = GetMove_DIS(e);
  int fired = 0;
  for (OEnemy* t : Search_Target_Electric(point, count, inDis, outDis, ElecTargetMode::Out)) {
    if (StartAtk_Electric(point, t->GetOffsetPosition(), speed, moveDis, GetElement(), GetUnitIdx()) != nullptr) ++fired;
  }
  return fired;
}

// Splits the enemies within outDis into those at inDis or beyond and those nearer, then draws up
// to count from each group the mode allows. With both groups allowed the list can hold twice the
// count; the far ones come first, so a caller that reads only the first count entries prefers
// them. A group drawn without removal may name one enemy several times.
std::vector<OEnemy*> OUnit_XiahouDun::Search_Target_Electric(engine::Vec3 point, int count, float inDis, float outDis,
                                                             ElecTargetMode mode) {
  std::vector<OEnemy*> out;
  OMap* map = Map();
  if (map == nullptr) return out;
  const std::vector<OEnemy*> cands = map->GetPlayEnemys(point, outDis, true, false);
  if (cands.empty()) return out;
  std::array<std::vector<OEnemy*>, 2> groups;
  for (OEnemy* c : cands) groups[PlaneDistance(point, c->GetOffsetPosition()) >= inDis ? 0 : 1].push_back(c);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!Has(mode, Electric_Search_TargetMode[g]) || count <= 0) continue;
    const bool remove = Has(mode, Electric_Search_RemoveMode[g]);
    for (int i = 0; i < count && !groups[g].empty(); ++i) out.push_back(RandomPick(Rand(), groups[g], remove));
  }
  return out;
}

OEnemy* OUnit_XiahouDun::Search_Target_Electric_Near(engine::Vec3 point, float radius) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  return hero_helpers::NearestEnemy(*map, point, map->GetPlayEnemys(point, radius, true, false), false);
}

// Untouched enemies are drawn first and without repeats. With a count of 4, two fresh enemies and
// one already hit, the result is both fresh ones and then the hit one twice. If nobody was hit
// before, it simply stays at two.
std::vector<OEnemy*> OUnit_XiahouDun::Search_Target_Electric_Hit(engine::Vec3 point, int count, float radius,
                                                                 const std::vector<BattleObjBase*>& hits) {
  std::vector<OEnemy*> out;
  OMap* map = Map();
  if (map == nullptr) return out;
  std::vector<OEnemy*> fresh;
  std::vector<OEnemy*> old;
  for (OEnemy* c : map->GetPlayEnemys(point, radius, true, false)) {
    const bool wasHit = std::find(hits.begin(), hits.end(), static_cast<BattleObjBase*>(c)) != hits.end();
    (wasHit ? old : fresh).push_back(c);
  }
  while (static_cast<int>(out.size()) < count) {
    if (!fresh.empty()) {
      out.push_back(RandomPick(Rand(), fresh, true));
      continue;
    }
    // Touched enemies may repeat to make up the count.
    while (!old.empty() && static_cast<int>(out.size()) < count) out.push_back(RandomPick(Rand(), old, false));
    break;
  }
  return out;
}

// Each charge begins with its full number of bolts. An interval of 0 stands for the skill not
// being in use.
void OUnit_XiahouDun::Set_Charge_Electric_Interval() {
  const int c = A(Atk::Charge_Electric);
  Charge_Electric_Cnt = 0;
  Charge_Electric_Interval.Init(IsUseSubAtk(c) ? GetInterval(c) : 0.0f);
}

void OUnit_XiahouDun::Check_Charge_Electric_Interval(float deltatime) {
  if (!Charge_Electric_Interval.IsPlay()) return;
  const int c = A(Atk::Charge_Electric);
  const int most = Utile_Class_Math::RoundToint(GetStat(c, EOptionType::Add));
  float left = deltatime;
  // A long frame may fire several bolts, never more than the charge's count.
  while (left > 0.0f && Charge_Electric_Cnt < most) {
    // The part of the frame beyond the end of the interval is carried into the next one. With an
    // interval of 0.5 s that has just begun, a frame of 1.2 s fires two bolts and leaves 0.2 s on
    // the third interval.
    const float over = Charge_Electric_Interval.Update(-left);
    if (!Charge_Electric_Interval.IsEnd()) return;
    Charge_Electric_Interval.SetLoop();
    Check_Charge_Electric();
    left = over;
  }
}

void OUnit_XiahouDun::Check_Charge_Electric() {
  const int c = A(Atk::Charge_Electric);
  if (!IsUseSubAtk(c) || Charge_Electric_Cnt >= Utile_Class_Math::RoundToint(GetStat(c, EOptionType::Add))) return;
  const engine::Vec3 from = GetAtkPosition();
  OEnemy* e = Search_Target_Electric_Near(from, GetEnd(c));
  // With nobody in range the interval passes without a bolt, but the count does not rise, so the
  // charge keeps its allowance for later.
  if (e == nullptr) return;
  ++Charge_Electric_Cnt;
  Pley_Electric_Target(from, e, GetMove_DIS(c));
}

// Reads the axe's pass list, so it has to run after the explosion has marked its hits. The travel
// distance comes from the general bolt attack, not from this skill.
void OUnit_XiahouDun::StartAtk_Main_Hit_Electric(OEff* axe, float area) {
  (void)area;
  const int h = A(Atk::Main_Hit_Electric);
  if (axe == nullptr || !IsUseSubAtk(h)) return;
  const engine::Vec3 from = axe->GetPosition();
  const float moveDis = GetMove_DIS(A(Atk::Electric));
  for (OEnemy* e : Search_Target_Electric_Hit(from, GetCnt(h), GetStart(h), axe->GetPassTargets()))
    Pley_Electric_Target(from, e, moveDis);
}

float OUnit_XiahouDun::Get_Main_Field_Electric_IntervalTime() const {
  const int f = A(Atk::Main_Field_Electric);
  return IsUseSubAtk(f) ? GetInterval(f) : 0.0f;
}

void OUnit_XiahouDun::Start_Main_Field_Electric(OEff* field) {
  const int f = A(Atk::Main_Field_Electric);
  OMap* map = Map();
  if (field == nullptr || map == nullptr || !IsUseSubAtk(f)) return;
  const engine::Vec3 from = field->GetPosition();
  // Two radii are at work: an enemy must be within the start value for the field to fire at all,
  // and the nearest within the end value is then the target. With 2 and 4, a lone enemy at 3 draws
  // no bolt.
  if (map->GetPlayEnemys(from, GetStart(f), true, false).empty()) return;
  if (OEnemy* e = Search_Target_Electric_Near(from, GetEnd(f))) Pley_Electric_Target(from, e, -1.0f);
}
