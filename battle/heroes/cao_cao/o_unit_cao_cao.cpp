/*
 * Runs a hero whose attack is a link (OEff_Tree) that holds a target and strikes it at an
 * interval. StartActiveAtk starts the main link and then its side links; their interval callbacks
 * lead to the OnTrigger methods, which work out the damage, hit, and start the follow-ups. Links
 * can change target while they play, so their state callbacks come back here to search. Callbacks
 * hold the hero through an engine::Ref and look it up again at each call. PlayTrees lists the
 * hero's own running links, and AddTime carries what kills have earned over to the next attack.
 */
#include "battle/heroes/cao_cao/o_unit_cao_cao.h"

#include <algorithm>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "tables/enemy_tables.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::LiveEnemy;
using hero_helpers::SetLife;
using hero_helpers::SetUniformScale;
using Atk = OUnit_CaoCao::AtkName;
using Math = Utile_Class_Math;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr float kExplosionLife = 2.0f;
constexpr float kActiveSkillLife = 2.0f;
constexpr float kActiveSkillHitTime = 1.0f;
constexpr float kActiveSkillHitLife = 2.0f;
constexpr float kActiveSkillHitScale = 10.0f;
}  // namespace

/// The links of one main attack's side links, with the main link first; each entry is switched
/// off when its link ends, so no ended or reused link is read through it.
struct OUnit_CaoCao::SubGroup {
  struct Entry {
    OEff_Tree* link = nullptr;
    bool playing = false;
  };
  Entry main;
  // Callbacks remember their entry by its index, so entries are only added and switched off, never
  // erased.
  std::vector<Entry> subs;
};

// --- life cycle --------------------------------------------------------------------------------

void OUnit_CaoCao::OnPlay() {
  // Enemies listed in an earlier play still carry this hero's end callback; it is taken off while
  // its id is still known.
  ClearZhugeLiangTargets();
  AddTime = AddTimeCheck{};
  OUnit::OnPlay();
  PlayTrees.clear();
  const StatMng_Player* stat = Stat();
  // The starting values TimeCheck compares with, read after the base class has set up, so that
  // only later card picks count as a change.
  CardCheckCnt = stat != nullptr ? stat->GetSelectCardCnt() : 0;
  CardCheckCasting = GetCastingTime(A(Atk::Main));
  CardCheckInterval = GetInterval(A(Atk::Main));
}

// The two lists run side by side: id i belongs to target i. Whatever adds to, erases from or
// clears one must do the same to the other.
void OUnit_CaoCao::ClearZhugeLiangTargets() {
  for (std::size_t i = 0; i < ZhugeLiang_Targets.size(); ++i) ZhugeLiang_Targets[i]->RemoveEndCB(m_ZhugeLiangTargetIds[i]);
  ZhugeLiang_Targets.clear();
  m_ZhugeLiangTargetIds.clear();
}

void OUnit_CaoCao::TimeCheck(float deltatime) {
  OUnit::TimeCheck(deltatime);
  const StatMng_Player* stat = Stat();
  // The card count serves as a cheap change test: casting time and interval are worked out again
  // only after a pick.
  if (stat == nullptr || stat->GetSelectCardCnt() == CardCheckCnt) return;
  CardCheckCnt = stat->GetSelectCardCnt();
  const float c = GetCastingTime(A(Atk::Main));
  const float i = GetInterval(A(Atk::Main));
  // A pick that changes the link's life or beat reaches the links already playing.
  if (!Math::CheckFloatValue(c, CardCheckCasting) && CardCheckCasting > 0.0f) {
    // The change goes out as a share of the old value: from 4 to 5 seconds gives 5 / 4 - 1 = 0.25.
    // The test above keeps a zero out of the division.
    const float ratio = c / CardCheckCasting - 1.0f;
    for (OEff_Tree* link : PlayTrees) link->AddCastingTime_Ratio(ratio);
  }
  if (!Math::CheckFloatValue(i, CardCheckInterval)) {
    for (OEff_Tree* link : PlayTrees) link->SetIntervalMax(i);
  }
  // The new values become the base of the next comparison, so each change reaches the links once.
  CardCheckCasting = c;
  CardCheckInterval = i;
}

// --- main attack -------------------------------------------------------------------------------

void OUnit_CaoCao::StartActiveAtk() {
  OUnit::StartActiveAtk();
  // Kills during the last attack lengthen this one's cooldown too. With a Max of 10 and a gathered
  // share of 0.2, both Now and Max grow by 2.
  if (AddTime.Cnt > 0) {
    const float e = CoolTime.Max * AddTime.CoolTime;
    CoolTime.Now += e;
    CoolTime.Max += e;
  }
  StartAtk_Main();
  // Cleared only after the links are made, because the main and side links both read
  // AddTime.Casting for their life.
  AddTime = AddTimeCheck{};
}

// Gives null without a map or when the loaded effect is not a link; an effect of another type is
// removed here, since the caller never gets to see it. Every caller has to check the result.
OEff_Tree* OUnit_CaoCao::LoadLink(EElement ele) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Cao_Cao_Atk, ele, GetUnitIdx());
  auto* link = dynamic_cast<OEff_Tree*>(eff);
  if (link == nullptr && eff != nullptr) eff->Remove();
  return link;
}

// Puts a link under TimeCheck's care until it ends. The end callback takes it off PlayTrees, so no
// card pick is passed on to an ended link. `stopSound` is set for the main link alone: a side link
// that ends must not cut the attack sound.
void OUnit_CaoCao::TrackLink(OEff_Tree* link, bool stopSound) {
  const engine::Ref<OUnit_CaoCao> self(this);
  PlayTrees.push_back(link);
  link->SetEndCB([self, stopSound](BattleObjBase* l) {
    OUnit_CaoCao* c = self.Get();
    if (c == nullptr) return;
    if (stopSound) c->SND_Stop(EObjSndMode::Atk);
    auto& trees = c->PlayTrees;
    trees.erase(std::remove(trees.begin(), trees.end(), static_cast<OEff_Tree*>(l->AsEff())), trees.end());
  });
}

void OUnit_CaoCao::StartAtk_Main() {
  const engine::Ref<OUnit_CaoCao> self(this);
  OEff_Tree* link = LoadLink(GetElement());
  if (link == nullptr) return;
  float L = GetCastingTime(A(Atk::Main));
  // A casting time of 4 with a gathered share of 0.5 gives a link of 6 seconds.
  if (AddTime.Cnt > 0) L += L * AddTime.Casting;
  link->SetCastingTime(L);
  link->SetIntervalTime(GetInterval(A(Atk::Main)));
  link->SetReflection(GetCnt(A(Atk::Main_Reflex), 0));
  link->SetIntervalCB([self](OEff_Tree* l, OEnemy* t, const std::vector<OEnemy*>& r) {
    if (OUnit_CaoCao* c = self.Get()) c->Intervar_Atk(l, t, r);
  });
  link->SetHitCntMode(IsUseSubAtk(A(Atk::HitCntMode)) ? OEff_Tree::TargetData::ECntMode::Release
                                                       : OEff_Tree::TargetData::ECntMode::Init);
  // Without a separate attack point the link starts from the hero's own object.
  link->SetStartPos(BaseAtkPos.Get() != nullptr ? BaseAtkPos.Get() : GetObject(), {});
  // The first target is set before OnPlay. Passing false leaves out the second, wider-reaching
  // search, which is kept for a link that already plays and has lost its target.
  SearchMainTarget(link, false);
  link->SetStateChangeCB([self](OEff_Tree* l, OEff_Tree::EState s) {
    OUnit_CaoCao* c = self.Get();
    if (c == nullptr) return;
    if (s == OEff_Tree::EState::Reflex)
      c->SetReflexTarget(l);
    else if (s == OEff_Tree::EState::SearchTarget)
      c->SearchMainTarget(l, true);
  });
  // Tracked before it plays, so that even an early end finds its callback in place. The side links
  // come last because they read the main link's target in order to avoid it.
  TrackLink(link, true);
  link->OnPlay();
  StartAtk_Sub(link);
}

// Outside a search by grade the list comes back unchanged. Otherwise the first pass finds the
// highest grade present and the second drops the rest: two enemies of a higher grade among five
// Normal ones leave just those two, while a list of Normal ones stays whole.
std::vector<OEnemy*> OUnit_CaoCao::GradeFilter(std::vector<OEnemy*> list) const {
  if (list.empty() || !IsGradeSearch()) return list;
  EEnemyGrade top = EEnemyGrade::Normal;
  for (const OEnemy* e : list) top = std::max(top, GradeOf(e));
  list.erase(std::remove_if(list.begin(), list.end(), [top](const OEnemy* e) { return GradeOf(e) != top; }), list.end());
  return list;
}

// Two different points are at work: `startpos` and `dis` choose the candidates, while the choice
// among them is made from the hero's attack position.
OEnemy* OUnit_CaoCao::SearchEnemy_Main(engine::Vec3 startpos, float dis) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  return hero_helpers::NearestEnemy(*map, GetAtkPosition(), GradeFilter(map->GetPlayEnemys(startpos, dis, true, true)), false);
}

// Looks first within attack range of the field's origin, then, for a repeated search only, within
// MAIN_RESEARCH_DIS of the hero. When both find nobody the link is sent to the fixed TargetPos, so
// it leaves here with somewhere to go.
void OUnit_CaoCao::SearchMainTarget(OEff_Tree* link, bool isresearch) {
  OEnemy* t = SearchEnemy_Main(engine::Vec3{}, GetAtk_DIS(A(Atk::Main), 0.0f, 0.0f, true));
  if (t == nullptr && isresearch) t = SearchEnemy_Main(GetAtkPosition(), MAIN_RESEARCH_DIS);
  if (t == nullptr)
    link->SetTarget(TargetPos, LINK_MOVE_TIME);
  else
    link->SetTarget(t, LINK_MOVE_TIME);
}

// Lists the enemies a link may jump to, best first, without `pass`; a null `pass` takes nobody
// out. There is no distance limit, and the callers cut the list to the number they need.
std::vector<OEnemy*> OUnit_CaoCao::GetReflexTargets(engine::Vec3 spos, const OEnemy* pass, bool isstealth) {
  OMap* map = Map();
  if (map == nullptr) return {};
  std::vector<OEnemy*> list = map->GetPlayEnemys(true, isstealth);
  list.erase(std::remove(list.begin(), list.end(), pass), list.end());
  const bool byGrade = IsGradeSearch();
  // Higher grade first (in a search by grade), then nearer; each grade and distance worked out
  // once. The sort makes the same comparisons on the stored values as on fresh ones, so the order
  // is the same, equal ones in the order the query gave them.
  struct Keyed {
    EEnemyGrade grade;
    float dis;
    OEnemy* e;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  for (OEnemy* e : list)
    keyed.push_back({byGrade ? GradeOf(e) : EEnemyGrade::Normal, engine::Vec3::Distance(spos, e->GetPosition()), e});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.grade != b.grade) return a.grade > b.grade;
    return a.dis < b.dis;
  });
  // `keyed` has one entry for each entry of `list`, so the sorted order can be written back in
  // place.
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].e;
  return list;
}

void OUnit_CaoCao::SetReflexTarget(OEff_Tree* link) {
  OEnemy* t = link->GetTarget();
  if (t == nullptr) return;
  // The chip adds its count only while the main target is alive and slowed. A link with 2
  // reflections and a chip count of 1 asks for 3.
  int n = link->GetStartReflection();
  if (const StatMng_Player* stat = Stat()) {
    const auto& chip = stat->ChipOps.Effects.UNIT_CAOCAO_USE_MAIN_REFLEX_SLOW_TARGET;
    if (chip.Use && !t->IsDie() && t->IsBuff(EBuffType::Slow)) n += chip.Cnt;
  }
  if (n <= 0) return;
  const std::vector<OEnemy*> candidates = GetReflexTargets(t->GetPosition(), t, true);
  // The wish is cut to what the field offers: 3 reflections with two candidates make 2. The main
  // target is not among them, as it was passed as the one to leave out.
  link->Create_Reflextion(candidates, std::min(n, static_cast<int>(candidates.size())), 0.0f);
}

void OUnit_CaoCao::Intervar_Atk(OEff_Tree* link, OEnemy* maintarget, const std::vector<OEnemy*>& reflextargets) {
  if (maintarget == nullptr) return;
  // A kill takes its enemy off the list while we walk it: walk by index and look again.
  for (std::size_t i = reflextargets.size(); i-- > 0;) {
    // With three entries, a strike on index 2 that takes two off the list leaves one; index 1 is
    // then past the end and is skipped, and index 0 is still struck.
    if (i >= reflextargets.size()) continue;
    OnTrigger_Main_Reflex(link, reflextargets[i]);
    // A strike can end the link itself, and then neither its other targets nor its main target may
    // be struck through it.
    if (link->IsEnded()) return;
  }
  // The main target may have ended meanwhile; then the link holds none.
  if (link->GetTarget() == maintarget) OnTrigger_Main(link, maintarget);
}

// --- strikes -----------------------------------------------------------------------------------

void OUnit_CaoCao::Check_AddDMG(const OEff_Tree* link, float& per) const {
  if (link == nullptr || !IsUseSubAtk(A(Atk::Main_AddDMG))) return;
  const int h = link->GetHitCnt();
  // Each hit so far adds the start value, up to the end value. With 0.1 and 0.5, three hits add
  // 0.3 and eight hits add 0.5 instead of 0.8.
  if (h > 0) per += std::min(GetEnd(A(Atk::Main_AddDMG)), GetStart(A(Atk::Main_AddDMG)) * static_cast<float>(h));
}

void OUnit_CaoCao::OnTrigger_Main(OEff_Tree* link, OEnemy* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  // Rolled once and used for both the damage and the hit, so that the two agree.
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  DmgData d;
  SetAtkDmgData(A(Atk::Main), enemy, d, isCri, false);
  Check_AddDMG(link, d.per);
  // When HitEnemy returns false, none of the follow-ups run.
  if (!HitEnemy(enemy, link, A(Atk::Main), static_cast<float>(d.Calc()), isCri, true)) return;
  Check_Main_DefDown(enemy);
  // The enemy may have died from the hit. This step counts only the dead, while the others here
  // turn a dead enemy away by themselves, so no common test is made.
  Check_Main_AddTime(enemy);
  Check_StopTarget_MaxHP(enemy);
  StartAtk_Unit_ZhugeLiang(enemy);
  StartAtk_Unit_ZhaoYun(enemy);
  StartAtk_Explosion(enemy);
}

// Strikes a reflected target. The damage is worked out from the main attack's values, while the
// critical roll and the hit go under Main_Reflex. Its follow-ups differ from the main strike's: no
// defence cut and no Zhao Yun, but a second kind of explosion and the pull.
void OUnit_CaoCao::OnTrigger_Main_Reflex(OEff_Tree* link, OEnemy* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Main_Reflex));
  DmgData d;
  SetAtkDmgData(A(Atk::Main), enemy, d, isCri, false);
  Check_AddDMG(link, d.per);
  if (!HitEnemy(enemy, link, A(Atk::Main_Reflex), static_cast<float>(d.Calc()), isCri, true)) return;
  Check_Main_AddTime(enemy);
  StartAtk_Explosion(enemy);
  StartAtk_Unit_ZhugeLiang(enemy);
  StartAtk_Reflex_Explosion(enemy);
  Check_Reflex_Pull(link, enemy);
}

// Strikes a side link's target with the main attack's damage values and the same follow-ups as the
// main strike; only the critical roll and the hit are counted under Sub.
void OUnit_CaoCao::OnTrigger_Sub(OEff_Tree* link, OEnemy* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Sub));
  DmgData d;
  SetAtkDmgData(A(Atk::Main), enemy, d, isCri, false);
  Check_AddDMG(link, d.per);
  if (!HitEnemy(enemy, link, A(Atk::Sub), static_cast<float>(d.Calc()), isCri, true)) return;
  Check_Main_DefDown(enemy);
  Check_Main_AddTime(enemy);
  StartAtk_Unit_ZhugeLiang(enemy);
  StartAtk_Unit_ZhaoYun(enemy);
  StartAtk_Explosion(enemy);
}

// An explosion hits without a critical roll and starts no follow-ups, so one explosion cannot set
// off another, and a kill it makes adds nothing to AddTime.
void OUnit_CaoCao::OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  DmgData d;
  GetPlayDmgData(A(Atk::Main_Explosion), false, d);
  HitEnemy(enemy, eff, A(Atk::Main_Explosion), static_cast<float>(d.Calc()), false, true);
}

void OUnit_CaoCao::OnTrigger_Main_Reflex_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  DmgData d;
  GetPlayDmgData(A(Atk::Main_Reflex_Explosion), false, d);
  HitEnemy(enemy, eff, A(Atk::Main_Reflex_Explosion), static_cast<float>(d.Calc()), false, true);
}

// --- follow-ups --------------------------------------------------------------------------------

void OUnit_CaoCao::Check_Main_DefDown(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie()) return;
  const StatMng_Player* stat = Stat();
  const int m = A(Atk::Main);
  // Without a buff record for the main attack there is nothing to apply. Side links use the same
  // record and values, since OnTrigger_Sub calls this method too.
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), m, EBuffType::DefDown) : nullptr;
  if (rec == nullptr) return;
  enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::DefDown_Prob), GetStat(m, EOptionType::DefDown_Time_Per),
                 GetStat(m, EOptionType::DefDown_Time), 0.0f, 0.0f, 0.0f, GetStat(m, EOptionType::DefDown_Per),
                 GetStat(m, EOptionType::DefDown));
}

void OUnit_CaoCao::Check_Main_AddTime(OEnemy* enemy) {
  const int a = A(Atk::Main_AddTime);
  if (enemy == nullptr || !enemy->IsDie() || !IsUseSubAtk(a)) return;
  // The end value caps the kills counted for one attack: at 3, the third kill still counts (Cnt is
  // 2 before it) and the fourth does not.
  if (static_cast<float>(AddTime.Cnt) >= GetEnd(a)) return;
  const StatMng_Player* stat = Stat();
  if (stat == nullptr) return;
  ++AddTime.Cnt;
  // Only the kind's own rows of this attack: the rows shared by every hero or attack lengthen
  // every attack already.
  AddTime.Casting += stat->GetUnitStat(GetUnitIdx(), a, EOptionType::Casting_Per);
  AddTime.CoolTime += stat->GetUnitStat(GetUnitIdx(), a, EOptionType::CoolTime_Per);
}

void OUnit_CaoCao::Check_StopTarget_MaxHP(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (stat == nullptr || enemy == nullptr || enemy->IsDie()) return;
  const auto& chip = stat->ChipOps.Effects.UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET;
  if (!chip.Use || !enemy->IsBuff(EBuffType::Stop)) return;
  // Worked out from the current maximum, so repeated strikes compound: with a Per of 0.1, 1000
  // becomes 900 and then 810. It never falls below 1.
  enemy->MaxHP = std::max(1.0f, enemy->MaxHP * (1.0f - chip.Per));
  // HP only follows when it would stand above the new maximum: at a maximum of 900, 950 is cut to
  // 900 and 500 stays.
  if (enemy->HP > enemy->MaxHP) enemy->HP = enemy->MaxHP;
  enemy->RefreshHPUI();
}

// Both kinds of explosion share one effect; `atk` sets its size and picks the trigger method its
// hits go to. Gives null without a map or effect.
OEff* OUnit_CaoCao::StartExplosion(OEnemy* enemy, int atk) {
  const engine::Ref<OUnit_CaoCao> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Cao_Cao_Explosion, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  SetLife(eff, kExplosionLife);
  eff->SetPosition(enemy->GetOffsetPosition());
  SetUniformScale(eff, GetArea(atk));
  // Settled now and copied into the callback, which runs later, when `atk` is gone.
  const bool reflex = atk == A(Atk::Main_Reflex_Explosion);
  eff->SetTriggerCB([self, reflex](OEff* e, BattleObjBase* t) {
    OUnit_CaoCao* c = self.Get();
    if (c == nullptr) return;
    if (reflex)
      c->OnTrigger_Main_Reflex_Explosion(e, t);
    else
      c->OnTrigger_Main_Explosion(e, t);
  });
  eff->OnPlay();
  return eff;
}

// Only a survivor of the strike explodes; a killed enemy sets off nothing.
void OUnit_CaoCao::StartAtk_Explosion(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(A(Atk::Main_Explosion))) return;
  StartExplosion(enemy, A(Atk::Main_Explosion));
}

void OUnit_CaoCao::StartAtk_Reflex_Explosion(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(A(Atk::Main_Reflex_Explosion))) return;
  StartExplosion(enemy, A(Atk::Main_Reflex_Explosion));
}

void OUnit_CaoCao::Check_Reflex_Pull(OEff_Tree* link, OEnemy* enemy) {
  if (link == nullptr || enemy == nullptr || enemy->IsDie()) return;
  const float p = GetPull(A(Atk::Main_Reflex));
  // The enemy is drawn towards the link's main target, so without one, or with a pull of 0,
  // nothing happens.
  OEnemy* t = link->GetTarget();
  if (p == 0.0f || t == nullptr) return;
  const float v = p * GameValue::NUCKBACK_SPEED_MULTI * GameValue::REF_DIS_SCALE;
  enemy->Set_Pull(t->GetPosition(), v, v);
}

void OUnit_CaoCao::StartAtk_Unit_ZhugeLiang(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(A(Atk::Unit_ZhugeLiang))) return;
  // An enemy still on the list has had its strike already.
  if (std::find(ZhugeLiang_Targets.begin(), ZhugeLiang_Targets.end(), enemy) != ZhugeLiang_Targets.end()) return;
  auto* zhuge = dynamic_cast<OUnit_ZhugeLiang*>(GetTeamUnit(static_cast<int>(EUnitName::Zhuge_Liang)));
  if (zhuge == nullptr) return;
  zhuge->StartAtk_Main_Small(enemy->GetOffsetPosition());
  NoteTeamUp(A(Atk::Unit_ZhugeLiang));
  // The strike may have killed the enemy. It need not be listed then, because the first test of
  // this method turns the dead away.
  if (enemy->IsDie()) return;
  // Once in the enemy's life: it leaves the list when it ends.
  const engine::Ref<OUnit_CaoCao> self(this);
  ZhugeLiang_Targets.push_back(enemy);
  m_ZhugeLiangTargetIds.push_back(enemy->SetEndCB([self](BattleObjBase* e) {
    OUnit_CaoCao* c = self.Get();
    if (c == nullptr) return;
    // The position is searched anew because earlier removals shift the later entries; both lists
    // lose the same index.
    for (std::size_t i = 0; i < c->ZhugeLiang_Targets.size(); ++i) {
      if (c->ZhugeLiang_Targets[i] != e) continue;
      c->ZhugeLiang_Targets.erase(c->ZhugeLiang_Targets.begin() + static_cast<std::ptrdiff_t>(i));
      c->m_ZhugeLiangTargetIds.erase(c->m_ZhugeLiangTargetIds.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }));
}

void OUnit_CaoCao::StartAtk_Unit_ZhaoYun(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(A(Atk::Unit_ZhaoYun))) return;
  auto* zhaoYun = dynamic_cast<OUnit_ZhaoYun*>(GetTeamUnit(static_cast<int>(EUnitName::Zhao_Yun)));
  if (zhaoYun == nullptr) return;
  const int a = A(Atk::Unit_ZhaoYun);
  // Rolled only once the partner is known to be there, so no roll is made for an attack that could
  // not start.
  if (!GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "ZhaoYun")) return;
  zhaoYun->StartAtk_Sub(enemy->GetOffsetPosition(), enemy, 1);
  NoteTeamUp(a);
}

// --- side links --------------------------------------------------------------------------------

OEnemy* OUnit_CaoCao::SearchEnemy_Sub(engine::Vec3 spos, float dis, const std::vector<OEnemy*>& passes) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(true, true);
  // Here `dis` is a least distance, not a reach: enemies nearer to `spos` than that are dropped,
  // which spreads side links away from the main target. With 0 only the ones in `passes` are left
  // out.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const OEnemy* e) {
                              return std::find(passes.begin(), passes.end(), e) != passes.end() ||
                                     engine::Vec3::Distance(spos, e->GetPosition()) < dis;
                            }),
             list.end());
  return hero_helpers::NearestEnemy(*map, GetAtkPosition(), GradeFilter(std::move(list)), false);
}

void OUnit_CaoCao::StartAtk_Sub(OEff_Tree* mainlink) {
  // The side attack gives one link and a successful chip roll one more. Either works without the
  // other, so the count runs from 0 to 2.
  int c = IsUseSubAtk(A(Atk::Sub)) ? 1 : 0;
  if (const StatMng_Player* stat = Stat()) {
    if (stat->ChipOps.Effects.UNIT_CAOCAO_USE_SUB_PROB_ADD_CNT.Roll(Rand())) ++c;
  }
  if (c == 0) return;
  std::vector<OEnemy*> passes;
  if (mainlink != nullptr && mainlink->GetTarget() != nullptr) passes.push_back(mainlink->GetTarget());
  Start_Sub(mainlink, std::move(passes), c);
}

void OUnit_CaoCao::Start_Sub(OEff_Tree* maineff, std::vector<OEnemy*> passs, int cnt) {
  if (cnt <= 0 || maineff == nullptr) return;
  const engine::Ref<OUnit_CaoCao> self(this);
  OMap* map = Map();
  if (map == nullptr) return;
  float L = GetCastingTime(A(Atk::Main));
  if (AddTime.Cnt > 0) L += L * AddTime.Casting;
  const float I = GetInterval(A(Atk::Main));
  const engine::Vec3 p = maineff->GetTargetPos();
  // Shared by the callbacks of the main link and the side links, which keep it alive after this
  // method returns.
  auto group = std::make_shared<SubGroup>();
  group->main = {maineff, true};
  // Comes on top of the end callback from TrackLink; both must stay in place, one for PlayTrees
  // and one for the group.
  maineff->SetEndCB([group](BattleObjBase*) { group->main.playing = false; });
  for (int k = 0; k < cnt; ++k) {
    OEnemy* t = SearchEnemy_Sub(p, SUB_SEARCH_DIS, passs);
    // Far enemies are preferred; when there is none, one at any distance will do.
    if (t == nullptr) t = SearchEnemy_Sub(p, 0.0f, passs);
    // Each target found is passed over in the next round, so the links made here start on
    // different enemies.
    if (t != nullptr) passs.push_back(t);
    OEff_Tree* link = LoadLink(GetElement());
    if (link == nullptr) continue;
    link->SetCastingTime(L);
    link->SetIntervalTime(I);
    // Side links do not reflect, which is why their interval callback ignores the list of
    // reflected targets.
    link->SetReflection(0);
    link->SetIntervalCB([self](OEff_Tree* l, OEnemy* target, const std::vector<OEnemy*>&) {
      OUnit_CaoCao* c = self.Get();
      if (c != nullptr && target != nullptr) c->OnTrigger_Sub(l, target);
    });
    link->SetStartPos(BaseAtkPos.Get() != nullptr ? BaseAtkPos.Get() : GetObject(), {});
    if (t != nullptr)
      link->SetTarget(t, LINK_MOVE_TIME);
    else
      link->SetTarget(map->GetRandomPosition(-1.0f), LINK_MOVE_TIME);
    // An index rather than a pointer, because adding the next entry may move the vector's
    // contents.
    const std::size_t index = group->subs.size();
    group->subs.push_back({link, true});
    link->SetEndCB([group, index](BattleObjBase*) { group->subs[index].playing = false; });
    link->SetStateChangeCB([self, group, index](OEff_Tree* l, OEff_Tree::EState s) {
      if (OUnit_CaoCao* c = self.Get()) c->OnSubStateChange(group, index, l, s);
    });
    TrackLink(link, false);
    link->OnPlay();
  }
}

void OUnit_CaoCao::OnSubStateChange(const std::shared_ptr<SubGroup>& group, std::size_t index, OEff_Tree* link,
                                    OEff_Tree::EState state) {
  if (state != OEff_Tree::EState::SearchTarget) return;
  std::vector<OEnemy*> passes;
  const bool mainPlays = group->main.playing;
  // The main link is read only while it plays, since an ended link may already be in use for
  // another attack.
  if (mainPlays && group->main.link->GetTarget() != nullptr) passes.push_back(group->main.link->GetTarget());
  for (std::size_t i = 0; i < group->subs.size(); ++i) {
    // The link's own entry is skipped, so its present target is not ruled out.
    if (i == index || !group->subs[i].playing) continue;
    if (OEnemy* t = group->subs[i].link->GetTarget()) passes.push_back(t);
  }
  // Distance is kept from the main link's aim while that link plays, and from this link's own aim
  // afterwards.
  const engine::Vec3 p = mainPlays ? group->main.link->GetTargetPos() : link->GetTargetPos();
  OEnemy* t = SearchEnemy_Sub(p, SUB_SEARCH_DIS, passes);
  if (t == nullptr) t = SearchEnemy_Sub(p, 0.0f, passes);
  // None found: the link keeps searching at its next tick.
  if (t != nullptr) link->SetTarget(t, LINK_MOVE_TIME);
}

// --- the borrowed links ------------------------------------------------------------------------

std::vector<OEff_Tree*> OUnit_CaoCao::Create_Reflex_Mix(BattleObjBase* unitobj, int reflex, float casting,
                                                        CalcDmgFunc func_CalcDmg, OEff_Tree::StateCallback StateChangeCB,
                                                        const std::vector<OEnemy*>* passes) {
  // Makes links for another object: they start at `unitobj`, carry its element and strike through
  // the caller's damage function. They are not put on PlayTrees, so later card picks do not change
  // them; the caller gets them as a list and has to look after them.
  std::vector<OEff_Tree*> out;
  if (unitobj == nullptr) return out;
  std::vector<OEnemy*> candidates = GetReflexTargets(unitobj->GetOffsetPosition(), nullptr, true);
  if (passes != nullptr) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const OEnemy* e) {
                                      return std::find(passes->begin(), passes->end(), e) != passes->end();
                                    }),
                     candidates.end());
  }
  // A negative count becomes 0, and a wish for 5 with three candidates becomes 3.
  const int n = std::clamp(reflex, 0, static_cast<int>(candidates.size()));
  for (int i = 0; i < n; ++i) {
    OEnemy* e = candidates[static_cast<std::size_t>(i)];
    // A dead candidate or a failed load is skipped without a replacement, so the result can be
    // shorter than `n`.
    if (e->IsDie()) continue;
    OEff_Tree* link = LoadLink(unitobj->GetElement());
    if (link == nullptr) continue;
    link->SetStartPos(unitobj->GetObject(), unitobj->GetOffset());
    link->SetTarget(e, LINK_MOVE_TIME);
    link->SetHitCntMode(OEff_Tree::TargetData::ECntMode::Init);
    link->SetCastingTime(casting);
    link->SetIntervalTime(GetInterval(A(Atk::Main)));
    link->SetReflection(0);
    // The damage function travels with the link, so the interval callback below captures nothing
    // and does not depend on this hero still being there.
    link->SetValue(MIX_VALUE_KEY_CALC_DMG, func_CalcDmg);
    link->SetIntervalCB([](OEff_Tree* l, OEnemy* target, const std::vector<OEnemy*>& r) {
      if (target == nullptr) return;
      const auto calc = l->GetValueAs<CalcDmgFunc>(MIX_VALUE_KEY_CALC_DMG);
      if (!calc || !*calc) return;
      for (std::size_t k = r.size(); k-- > 0;) {
        // The same backward walk as in Intervar_Atk, since a strike may shorten the list.
        if (k >= r.size()) continue;
        (*calc)(l, r[k]);
        if (l->IsEnded()) return;
      }
      // Struck last, and only if it is still the link's target after the strikes on the others.
      if (l->GetTarget() == target) (*calc)(l, target);
    });
    link->SetStateChangeCB(StateChangeCB);
    link->OnPlay();
    out.push_back(link);
  }
  return out;
}

// --- active skill ------------------------------------------------------------------------------

void OUnit_CaoCao::StartActiveSkill() {
  OUnit::StartActiveSkill();
  const engine::Ref<OUnit_CaoCao> self(this);
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Char6_ActiveSkill, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  eff->SetPosition(engine::Vec3{});
  SetUniformScale(eff, 1.0f);
  SetLife(eff, kActiveSkillLife);
  // The strike falls one second into the effect and reaches all enemies the query gives at that
  // moment, not those present at the start. The hero and map are looked up again because either
  // may be gone by then.
  eff->SetTimeCall(kActiveSkillHitTime, [self](OEff* e) {
    OUnit_CaoCao* c = self.Get();
    OMap* m = c != nullptr ? c->Map() : nullptr;
    if (m == nullptr) return;
    for (OEnemy* enemy : m->GetPlayEnemys(true, false)) c->OnTrigger_ActiveSkill(e, enemy);
  });
  eff->OnPlay();
}

void OUnit_CaoCao::OnTrigger_ActiveSkill(OEff* eff, OEnemy* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  eff->SetPassTarget(enemy, 0.0f);
  const int a = A(Atk::ActiveSkill);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  // Unlike the links, the skill works from its own damage values and starts none of the main
  // attack's follow-ups.
  SetAtkDmgData(a, enemy, d, isCri, false);
  if (!HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, false)) return;
  OMap* map = Map();
  if (map == nullptr) return;
  // Shown only for a hit that landed, including one that killed.
  OEff* hit = map->Load_Eff(EEffName::Char6_ActiveSkill_Hit, GetElement(), GetUnitIdx());
  if (hit == nullptr) return;
  hit->SetPosition(enemy->GetOffsetPosition());
  const engine::Object* eo = enemy->GetObject();
  // Grows with the enemy: a local scale of 1.5 gives an effect scale of 15. Without an object the
  // factor is 1.
  SetUniformScale(hit, kActiveSkillHitScale * (eo != nullptr ? eo->LocalScale().x : 1.0f));
  SetLife(hit, kActiveSkillHitLife);
  hit->OnPlay();
}
