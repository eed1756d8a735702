/*
 * Runs a hero's attack as a burst of piercing bullets, optionally closed by a fan of needles; the
 * step held in AtkMode decides which of the two the next attack event fires. A bullet notes its
 * last hit in values on itself, and its end turns that note into a cone blast, then an explosion
 * limited to enemies the blast touched, then a delayed explosion. Blast and explosions scatter
 * land mines whose damage is fixed when they are laid. PlayAddCnt, Sub_Priecing_Add and TargetPos
 * carry state between attack events, while the rest travels as values on the effects. Effect
 * callbacks hold a Ref to the hero and test it before use.
 */
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_zhang_fei_shot.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/diao_chan/o_unit_diao_chan.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/lu_bu/o_unit_lu_bu.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::Heading;
using hero_helpers::LiveEnemy;
using hero_helpers::SetLife;
using Atk = OUnit_ZhangFei::AtkName;
using Math = Utile_Class_Math;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr int kSndHitCommon = 113;
constexpr float kHitLife = 0.9f;
constexpr float kShotLife = 1.0f;
constexpr float kExplosionLife = 2.0f;
// Needles in the chip's extra volley on a burst's first shot; it replaces the attack's own count
// and kill bonus there.
constexpr int kVolleyNeedles = 4;

void SetScale(OEff* eff, engine::Vec3 scale) {
  if (engine::Object* o = eff->GetObject()) o->SetLocalScale(scale);
}

// Without an object the scale reads as 1 on each axis, so sizes derived from it stay usable.
engine::Vec3 ScaleOf(const OEff* eff) {
  const engine::Object* o = eff->GetObject();
  return o != nullptr ? o->LocalScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
}

// A missing value reads as 0, so a mine without a stored bonus simply adds nothing.
float FloatValue(const OEff* eff, int key) { return eff->GetValueAs<float>(key).value_or(0.0f); }
}  // namespace

// --- enemies held by an effect -------------------------------------------------------------------

OUnit_ZhangFei::EnemyLinks::~EnemyLinks() { Clear(); }

// Static and given the shared pointer so that it can form a weak one: a strong capture in the
// enemy's end callback would keep the list alive after its effect has dropped it. An enemy already
// listed is skipped, which keeps one subscription per enemy.
void OUnit_ZhangFei::EnemyLinks::Add(const std::shared_ptr<EnemyLinks>& links, OEnemy* enemy) {
  if (!links || enemy == nullptr || links->Contains(enemy)) return;
  const std::weak_ptr<EnemyLinks> weak = links;
  Entry e;
  e.Enemy = engine::Ref<OEnemy>(enemy);
  // Forgotten inside its own end notice, before the pool can hand the enemy out again.
  e.EndId = enemy->SetEndCB([weak](BattleObjBase* ended) {
    if (std::shared_ptr<EnemyLinks> l = weak.lock()) l->Forget(ended);
  });
  links->m_Entries.push_back(e);
}

bool OUnit_ZhangFei::EnemyLinks::Contains(const BattleObjBase* enemy) const {
  return enemy != nullptr && std::any_of(m_Entries.begin(), m_Entries.end(),
                                         [enemy](const Entry& e) { return e.Enemy.Get() == enemy; });
}

// For a bullet the list holds at most one entry, because OnTrigger_Main clears it before adding.
// Null means that the last enemy hit has died or ended since.
OEnemy* OUnit_ZhangFei::EnemyLinks::First() const {
  for (const Entry& e : m_Entries)
    if (OEnemy* enemy = e.Enemy.Get()) return enemy;
  return nullptr;
}

// Matches by the Ref's current target, so it has to run while that Ref still resolves. An unknown
// enemy is ignored.
void OUnit_ZhangFei::EnemyLinks::Forget(const BattleObjBase* enemy) {
  auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [enemy](const Entry& e) { return e.Enemy.Get() == enemy; });
  if (it == m_Entries.end()) return;
  if (OEnemy* e = it->Enemy.Get(); e != nullptr && it->EndId != 0) e->RemoveEndCB(it->EndId);
  m_Entries.erase(it);
}

// Unsubscribes before dropping the entries, so that no enemy keeps a callback for a list that no
// longer wants it. The destructor relies on this too.
void OUnit_ZhangFei::EnemyLinks::Clear() {
  for (Entry& e : m_Entries) {
    if (OEnemy* enemy = e.Enemy.Get(); enemy != nullptr && e.EndId != 0) enemy->RemoveEndCB(e.EndId);
  }
  m_Entries.clear();
}

// --- cycle ---------------------------------------------------------------------------------------

void OUnit_ZhangFei::OnPlay() {
  PlayAddCnt = -1;
  SetAtkMode(A(Atk::Main));
  Sub_Priecing_Add = 0;
  Main_Shot_LVPer = 0.0f;
  const ToolData* td = Tables();
  if (const TUnitStatData* rec = td != nullptr ? td->Get_TUnitStat(GetUnitIdx()) : nullptr)
    Main_Shot_LVPer = rec->GetStat(-1, EOptionType::Area_Atk_Per, Data.LV);
  OUnit::OnPlay();
}

// Any number other than the needle attack selects the bullet step.
void OUnit_ZhangFei::SetAtkMode(int atk) {
  if (atk == A(Atk::Sub_Pirecing))
    AtkMode = [this] { AtkMode_Sub_Piercing(); };
  else
    AtkMode = [this] { AtkMode_Main(); };
}

// The base version is not called here but from AtkMode_Main, and just for a burst's first shot, so
// follow-up shots and needles do not count as new attacks.
void OUnit_ZhangFei::StartActiveAtk() {
  // Copied: the step may choose the next one.
  const std::function<void()> step = AtkMode;
  if (step) step();
}

OEnemy* OUnit_ZhangFei::SearchEnemy(int atk) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(GetAtk_DIS(atk, true), true, false);
  if (list.empty()) return nullptr;
  // With grade search on, enemies below the highest grade present are dropped before distance
  // counts: a far enemy of the top grade beats a near one of a lower grade.
  if (IsGradeSearch()) {
    EEnemyGrade top = EEnemyGrade::Normal;
    for (const OEnemy* e : list) top = std::max(top, GradeOf(e));
    std::erase_if(list, [top](const OEnemy* e) { return GradeOf(e) != top; });
  }
  return hero_helpers::NearestEnemy(*map, GetAtkPosition(), list, false);
}

// PlayAddCnt below 0 marks the first shot of a burst, which always searches anew. Later shots keep
// Target while it lives and search again when it is gone.
void OUnit_ZhangFei::AtkMode_Main() {
  const bool first = PlayAddCnt < 0;
  OEnemy* target = Target;
  if (first || target == nullptr || target->IsDie()) target = SearchEnemy(A(Atk::Main));
  if (target == nullptr) {
    // A burst that loses its enemies ends at once; the first shot finding none does nothing.
    if (!first) {
      // The needles may still follow, since they aim at the stored TargetPos and need no living
      // enemy.
      PlayAddCnt = -1;
      Check_Sub_Pirecing();
    }
    return;
  }
  // The first shot goes through the base attack start; later ones play just the attack sound.
  if (first)
    OUnit::StartActiveAtk();
  else
    SND_Play(EObjSndMode::Atk);
  StartAtk_Main(target, first);
}

// Fires one bullet and then advances the burst. TargetPos is set first because the flight angle is
// taken from it, and because the closing needles reuse it.
OEff* OUnit_ZhangFei::StartAtk_Main(OEnemy* target, bool first) {
  const engine::Ref<OUnit_ZhangFei> self(this);
  OMap* map = Map();
  if (map == nullptr || target == nullptr) return nullptr;
  SetTargetPos(static_cast<BattleObjBase*>(target));
  const int m = A(Atk::Main);
  OEff* eff = map->Load_Eff(EEffName::Zhang_Fei_Atk, GetElement(), GetUnitIdx());
  auto* bullet = dynamic_cast<OEff_Move*>(eff);
  if (bullet == nullptr) {
    // An effect of an unexpected type is given back at once, as it was loaded but will never be
    // played.
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  const engine::Vec3 from = GetAtkPosition();
  bullet->SetSpeed(GetSpeed(m));
  bullet->SetPiercing(GetPiercing(m));
  bullet->SetPosition(from);
  bullet->SetMoveDis(from, GetMove_DIS(m));
  bullet->SetMoveType_Angle(Math::GetAngle_Z(from, TargetPos));
  bullet->SetTriggerCB([self](OEff* b, BattleObjBase* t) {
    if (OUnit_ZhangFei* z = self.Get()) z->OnTrigger_Main(b, t);
  });
  // The bullet's end, not its hit, starts the blast, so a bullet that pierces several enemies
  // still gives one blast.
  bullet->SetEndCB([self](BattleObjBase* b) {
    OUnit_ZhangFei* z = self.Get();
    if (z != nullptr && b->AsEff() != nullptr) z->OnEnd_Main(b->AsEff());
  });
  bullet->OnPlay();
  StartMuzzleEff(EEffName::Zhang_Fei_Muzzle);
  Check_Main_Add();
  if (first) {
    // Fired along the bullet's own heading and from the same point; it leaves the kill bonus for
    // the needles that close the burst.
    if (StatMng_Player* stat = Stat(); stat != nullptr && stat->ChipOps.Effects.UsePiercingVolley())
      StartAtk_Sub_Pirecing(from, Heading(bullet), GetSize(A(Atk::Sub_Pirecing)), kVolleyNeedles, true);
  }
  return bullet;
}

// The attack's count is the number of shots after the first. With a count of 2, the first shot
// sets 2 and leaves 1, the second leaves 0, and the third finds 0, resets to -1 and ends the
// burst: three shots in all.
void OUnit_ZhangFei::Check_Main_Add() {
  if (PlayAddCnt < 0) PlayAddCnt = GetCnt(A(Atk::Main));
  if (PlayAddCnt == 0) {
    PlayAddCnt = -1;
    Check_Sub_Pirecing();
    return;
  }
  --PlayAddCnt;
  // The next shot waits for the next attack event of the animation.
  StateChange(EState::attack, 0.0f, 0.0f);
}

float OUnit_ZhangFei::GetDamage_Main(OEnemy* enemy, bool isCri) {
  DmgData d;
  SetAtkDmgData(A(Atk::Main), enemy, d, isCri, false);
  return static_cast<float>(d.Calc());
}

// The enemy is marked as passed before the hit is tried, so a refused hit also counts as a touch.
// Sound, flash, fire, kill bonus and knock-back need an applied hit, but the last-hit note below
// is taken either way.
void OUnit_ZhangFei::OnTrigger_Main(OEff* bullet, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || bullet == nullptr) return;
  bullet->SetPassTarget(enemy, 0.0f);
  const int m = A(Atk::Main);
  const bool isCri = CheckCri(enemy, m);
  const engine::Vec3 at = enemy->GetOffsetPosition();
  if (HitEnemy(enemy, bullet, m, GetDamage_Main(enemy, isCri), isCri, true)) {
    StartTimedEff(EEffName::Zhang_Fei_Hit, at, kHitLife, ScaleOf(bullet));
    if (BattleHost* host = BATTLEHOST()) host->PlayEffSound(kSndHitCommon);
    Check_FireMaxHP(enemy);
    // Has to follow HitEnemy, since it looks for an enemy that this hit has killed; the fire and
    // knock-back checks beside it skip the dead.
    Check_Sub_Pirecing_Add(enemy);
    Check_Main_NuckBack(enemy);
  }
  // The last hit: its place always, the enemy only while it lives this life.
  EnemyLinksPtr hit = bullet->GetValueAs<EnemyLinksPtr>(MAIN_VALUE_KEY_HIT_TARGET).value_or(nullptr);
  if (!hit) {
    hit = std::make_shared<EnemyLinks>();
    bullet->SetValue(MAIN_VALUE_KEY_HIT_TARGET, std::any(hit));
  }
  // A piercing bullet reuses the same list, so the newest hit replaces the one before. After a
  // killing hit the list stays empty and the blast has no enemy to leave out.
  hit->Clear();
  if (!enemy->IsDie()) EnemyLinks::Add(hit, enemy);
  bullet->SetValue(MAIN_VALUE_KEY_HIT_POS, bullet->GetPosition());
  // Comes last so that the place and the enemy are already stored for OnEnd_Main should the bullet
  // end here.
  bullet->CheckPiercing();
}

// A bullet that touched nobody has no stored place and ends without a blast. Otherwise everything
// starts at the place of the last hit, not where the bullet stopped.
void OUnit_ZhangFei::OnEnd_Main(OEff* bullet) {
  const std::optional<engine::Vec3> pos = bullet->GetValueAs<engine::Vec3>(MAIN_VALUE_KEY_HIT_POS);
  if (!pos) return;
  const EnemyLinksPtr hit = bullet->GetValueAs<EnemyLinksPtr>(MAIN_VALUE_KEY_HIT_TARGET).value_or(nullptr);
  OEnemy* enemy = hit ? hit->First() : nullptr;
  if (hit) hit->Clear();
  const float angle = Heading(bullet);
  // The blast must be started before the explosion, which takes its targets from the blast's list
  // of passed enemies and its size from the blast's scale.
  OEff_Zhang_Fei_Shot* blast = Start_Main_Shot(*pos, angle, enemy);
  StartAtk_Explosion(*pos, angle, blast, enemy);
  StartAtk_Time_Explosion(*pos, angle);
}

// Plays the cone blast at the bullet's last hit. Its area stat is a diameter: an area of 4 gives a
// radius of 2, which is also the reach handed to the mines.
OEff_Zhang_Fei_Shot* OUnit_ZhangFei::Start_Main_Shot(engine::Vec3 pos, float angle, OEnemy* hit) {
  const engine::Ref<OUnit_ZhangFei> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  const int m = A(Atk::Main);
  const float arc = GetSize(m);
  const float radius = GetArea(m) * 0.5f;
  OEff* eff = map->Load_Eff(EEffName::Zhang_Fei_Shot, GetElement(), GetUnitIdx());
  auto* blast = dynamic_cast<OEff_Zhang_Fei_Shot*>(eff);
  if (blast == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  blast->SetTime(kShotLife);
  blast->SetPosition(pos);
  if (engine::Object* o = blast->GetObject()) o->SetRotation(angle);
  blast->SetArc(arc);
  blast->SetDis(radius);
  blast->SetTriggerCB([self](OEff* b, BattleObjBase* t) {
    if (OUnit_ZhangFei* z = self.Get()) z->OnTrigger_Main_Shot(b, t);
  });
  // The bullet's last victim enters the blast already marked as passed, because it has taken the
  // bullet's own damage. StartAtk_Explosion has to filter it out of the list again.
  if (hit != nullptr && !hit->IsDie()) blast->SetPassTarget(hit, 0.0f);
  blast->SetValue(SHOT_VALUE_KEY_HIT_ORDER, 0);
  // The pull comes before OnPlay, so it is set on the enemies before the blast starts; it needs
  // the position, rotation and reach set above.
  StartAtk_Unit_DiaoChan(blast);
  blast->OnPlay();
  Check_Sub_Land_Mine(pos, angle, arc, radius);
  return blast;
}

// Moves the level's share from the additive part to the multiplier: if per is 0.5 with 0.2 of it
// from the level, per becomes 0.3 and mula is multiplied by 1.2. The blast does not roll for
// critical hits.
float OUnit_ZhangFei::GetDamage_Main_Shot(OEff* blast, OEnemy* enemy) {
  DmgData d;
  SetAreaDmgData(A(Atk::Main), enemy, d, false, false);
  d.per -= Main_Shot_LVPer;
  d.mula *= 1.0f + Main_Shot_LVPer;
  const int g = A(Atk::Main_Add_AreaDMG);
  if (IsUseSubAtk(g)) {
    const float order = static_cast<float>(blast->GetValueAs<int>(SHOT_VALUE_KEY_HIT_ORDER).value_or(0));
    // Each later enemy takes more, up to a cap. With a start of 0.1 and an end of 0.25, the
    // enemies of order 0, 1, 2 and 3 get factors of 1, 1.1, 1.2 and 1.25.
    d.mula *= 1.0f + std::min(GetStart(g) * order, GetEnd(g));
  }
  return static_cast<float>(d.Calc());
}

void OUnit_ZhangFei::OnTrigger_Main_Shot(OEff* blast, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || blast == nullptr) return;
  blast->SetPassTarget(enemy, 0.0f);
  const int order = blast->GetValueAs<int>(SHOT_VALUE_KEY_HIT_ORDER).value_or(0);
  // GetDamage_Main_Shot reads the order from the blast itself, so the order is raised after the
  // hit; the first enemy therefore gets no bonus.
  if (HitEnemy(enemy, blast, A(Atk::Main), GetDamage_Main_Shot(blast, enemy), false, true)) {
    Check_Main_NuckBack(enemy);
    StartAtk_Unit_LuBu(enemy);
  }
  // Refused hits raise the order too.
  blast->SetValue(SHOT_VALUE_KEY_HIT_ORDER, order + 1);
}

// --- needles -------------------------------------------------------------------------------------

void OUnit_ZhangFei::Check_Sub_Pirecing_Add(OEnemy* enemy) {
  const int a = A(Atk::Sub_Pirecing_ADD);
  if (enemy == nullptr || !enemy->IsDie() || !IsUseSubAtk(a)) return;
  Sub_Priecing_Add = std::min(Sub_Priecing_Add + 1, Math::RoundToint(GetEnd(a)));
}

// Re-enters the attack state so that the next attack event fires the needles. If the needle attack
// is not in use, the mode stays on bullets and the cycle goes on.
void OUnit_ZhangFei::Check_Sub_Pirecing() {
  if (!IsUseSubAtk(A(Atk::Sub_Pirecing))) return;
  SetAtkMode(A(Atk::Sub_Pirecing));
  StateChange(EState::attack, 0.0f, 0.0f);
}

// Fires one volley and hands the mode back to bullets; PlayAddCnt is already -1, so the next event
// opens a new burst. With a count of 3 and two kills banked, five needles fly and the bonus
// returns to 0.
void OUnit_ZhangFei::AtkMode_Sub_Piercing() {
  const int s = A(Atk::Sub_Pirecing);
  const int count = GetCnt(s) + Sub_Priecing_Add;
  Sub_Priecing_Add = 0;
  const engine::Vec3 from = GetAtkPosition();
  StartAtk_Sub_Pirecing(from, Math::GetAngle_Z(from, TargetPos), GetSize(s), count, true);
  SetAtkMode(A(Atk::Main));
}

// Spreads count needles over arc, centred on angle. A count of 0 or less fires none, and a failed
// load stops the loop while needles already launched fly on.
void OUnit_ZhangFei::StartAtk_Sub_Pirecing(engine::Vec3 start, float angle, float arc, int count, bool edge) {
  const engine::Ref<OUnit_ZhangFei> self(this);
  OMap* map = Map();
  if (map == nullptr || count <= 0) return;
  const int s = A(Atk::Sub_Pirecing);
  // With edge, both ends of the arc get a needle: 4 needles over 60 degrees stand 20 apart, at
  // -30, -10, 10 and 30. Without it the far end stays free, so over a full circle the first and
  // last would not coincide.
  const float step = edge ? (count >= 2 ? arc / static_cast<float>(count - 1) : 0.0f) : arc / static_cast<float>(count);
  const float spread = GameValue::REF_DIS_SCALE * 0.5f * (1.0f + GetStat(s, EOptionType::Move_Dis_Per));
  for (int i = 0; i < count; ++i) {
    OEff* eff = map->Load_Eff(EEffName::Zhang_Fei_Atk_Small, GetElement(), GetUnitIdx());
    auto* needle = dynamic_cast<OEff_Move*>(eff);
    if (needle == nullptr) {
      if (eff != nullptr) eff->Remove();
      return;
    }
    needle->SetSpeed(GetSpeed(s));
    needle->SetPiercing(GetPiercing(s));
    needle->SetPosition(start);
    // Each needle draws its own extra distance, so a volley does not end along one line. The clamp
    // keeps the draw's bounds in order when a reduction makes spread negative.
    needle->SetMoveDis(start, GetMove_DIS(s) + Math::Get_RandomStatic(Rand(), 0.0f, std::max(spread, 0.0f)));
    needle->SetMoveType_Angle(angle - arc * 0.5f + step * static_cast<float>(i));
    needle->SetTriggerCB([self](OEff* n, BattleObjBase* t) {
      if (OUnit_ZhangFei* z = self.Get()) z->OnTrigger_Sub_Pirecing(n, t);
    });
    needle->OnPlay();
  }
}

// Critical hits are rolled for each needle and enemy, and a refused hit still goes to the piercing
// check.
void OUnit_ZhangFei::OnTrigger_Sub_Pirecing(OEff* needle, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || needle == nullptr) return;
  needle->SetPassTarget(enemy, 0.0f);
  const int s = A(Atk::Sub_Pirecing);
  const bool isCri = CheckCri(enemy, s);
  DmgData d;
  SetAtkDmgData(s, enemy, d, isCri, false);
  if (HitEnemy(enemy, needle, s, static_cast<float>(d.Calc()), isCri, true)) Check_Sub_Pirecing_NuckBack(enemy);
  needle->CheckPiercing();
}

// --- knock-back and fire -------------------------------------------------------------------------

void OUnit_ZhangFei::Check_Main_NuckBack(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  const int m = A(Atk::Main);
  if (enemy == nullptr || enemy->IsDie() || stat == nullptr) return;
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), m, EBuffType::NuckBack);
  if (rec == nullptr) return;
  enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::NuckBack_Prob), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 GetStat(m, EOptionType::NuckBack_Per), GetStat(m, EOptionType::NuckBack));
}

void OUnit_ZhangFei::Check_Sub_Pirecing_NuckBack(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  const int s = A(Atk::Sub_Pirecing);
  if (enemy == nullptr || enemy->IsDie() || stat == nullptr) return;
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), s, EBuffType::NuckBack);
  if (rec == nullptr) return;
  // The main attack's knock-back bonus compounds with the needles' own: 0.2 and 0.5 give 1.2 * 1.5
  // - 1 = 0.8, not 0.7.
  const float per = (1.0f + GetStat(A(Atk::Main), EOptionType::NuckBack_Per)) * (1.0f + GetStat(s, EOptionType::NuckBack_Per)) - 1.0f;
  enemy->SetBuff(rec, this, {}, GetStat(s, EOptionType::NuckBack_Prob), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, per,
                 GetStat(s, EOptionType::NuckBack));
}

void OUnit_ZhangFei::Check_FireMaxHP(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (stat == nullptr || enemy == nullptr || enemy->IsDie()) return;
  const ChipBuff& chip = stat->ChipOps.Effects.UNIT_ZHANGFEI_BUFF_FIRE_MAXHP;
  if (!chip.IsUse()) return;
  const engine::Ref<OUnit_ZhangFei> self(this);
  const TBuffInfoData* record = chip.Buff;
  // Power is read now and captured by value, so a burn keeps the power of the moment it was
  // applied, even if the hero's power changes before the callback runs.
  const float power = stat->GetPower(GetUnitIdx(), A(Atk::Main));
  chip.Apply(enemy, this, [self, record, power](BattleObjBase* owner, BuffInfo* b) {
    if (OUnit_ZhangFei* z = self.Get()) ChipEffects::Calc_Fire(owner, b, record, z, power);
  });
}

// --- explosions ----------------------------------------------------------------------------------

void OUnit_ZhangFei::StartTimedEff(EEffName name, engine::Vec3 pos, float life, engine::Vec3 scale) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(name, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  SetLife(eff, life);
  eff->SetPosition(pos);
  SetScale(eff, scale);
  // Without a trigger the effect is just for show: damage comes from the code that starts it.
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

// The target list is settled at the start, so an enemy that walks into the explosion later is not
// hurt. Without a blast there is no explosion.
OEff* OUnit_ZhangFei::StartAtk_Explosion(engine::Vec3 pos, float angle, OEff* blast, OEnemy* hit) {
  const engine::Ref<OUnit_ZhangFei> self(this);
  const int a = A(Atk::Main_Explosion);
  OMap* map = Map();
  if (map == nullptr || blast == nullptr || !IsUseSubAtk(a)) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Zhang_Fei_Explosion, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  SetLife(eff, kExplosionLife);
  // Sized from the blast, so it grows with it: a y scale of 3 and a start of 0.5 give 2 * 3 * 0.5
  // = 3.
  const float s = 2.0f * ScaleOf(blast).y * GetStart(a);
  SetScale(eff, {s, s, 1.0f});
  eff->SetPosition(pos);
  // Only the enemies the blast reached, never the one the bullet hit last, each in this life.
  auto targets = std::make_shared<EnemyLinks>();
  for (BattleObjBase* passed : blast->GetPassTargets()) {
    // The blast's list also holds the bullet's victim, marked there by Start_Main_Shot, hence this
    // test. When hit is null nobody is left out.
    if (passed == hit) continue;
    if (OEnemy* e = LiveEnemy(passed)) EnemyLinks::Add(targets, e);
  }
  eff->SetValue(EXPLOSION_VALUE_KEY_TARGETS, std::any(targets));
  eff->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_ZhangFei* z = self.Get()) z->OnTrigger_Main_Explosion(e, t);
  });
  eff->OnPlay();
  // The blast, this explosion and the delayed one each lay a batch: with both explosions in use
  // and a count of 2, one bullet leads to six mines.
  Check_Sub_Land_Mine(pos, angle);
  return eff;
}

void OUnit_ZhangFei::OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const EnemyLinksPtr targets = eff->GetValueAs<EnemyLinksPtr>(EXPLOSION_VALUE_KEY_TARGETS).value_or(nullptr);
  if (!targets || !targets->Contains(enemy)) return;
  const int a = A(Atk::Main_Explosion);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  SetAtkDmgData(a, enemy, d, isCri, false);
  HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, true);
}

// An effect without a trigger serves as the clock: its life is the delay, and its end callback
// starts the explosion where it stood.
OEff* OUnit_ZhangFei::StartAtk_Time_Explosion(engine::Vec3 pos, float angle) {
  const engine::Ref<OUnit_ZhangFei> self(this);
  const int a = A(Atk::Main_Time_Explosion);
  OMap* map = Map();
  if (map == nullptr || !IsUseSubAtk(a)) return nullptr;
  OEff* timer = map->Load_Eff(EEffName::Timer, EElement::None, GetUnitIdx());
  if (timer == nullptr) return nullptr;
  SetLife(timer, GetStart(a));
  timer->SetPosition(pos);
  timer->TriggerCB = nullptr;
  timer->SetEndCB([self, angle, a](BattleObjBase* t) {
    OUnit_ZhangFei* z = self.Get();
    OMap* m = z != nullptr ? z->Map() : nullptr;
    // A hero who has left play by then gets no late explosion, even if the object itself still
    // exists.
    if (m == nullptr || !z->IsPlay) return;
    const engine::Vec3 at = t->GetPosition();
    OEff* eff = m->Load_Eff(EEffName::Zhang_Fei_Explosion, z->GetElement(), z->GetUnitIdx());
    if (eff == nullptr) return;
    SetLife(eff, kExplosionLife);
    // Area, like the element above, is read when the explosion starts, so changes made during the
    // delay count.
    const float s = z->GetArea(a);
    SetScale(eff, {s, s, 1.0f});
    eff->SetPosition(at);
    eff->SetTriggerCB([self](OEff* e, BattleObjBase* target) {
      if (OUnit_ZhangFei* h = self.Get()) h->OnTrigger_Main_Time_Explosion(e, target);
    });
    eff->OnPlay();
    z->Check_Sub_Land_Mine(at, angle);
  });
  timer->OnPlay();
  return timer;
}

// Unlike OnTrigger_Main_Explosion, it has no target list: the bullet's victim and newcomers can be
// hit too, and an applied hit may set them on fire.
void OUnit_ZhangFei::OnTrigger_Main_Time_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const int a = A(Atk::Main_Time_Explosion);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  SetAtkDmgData(a, enemy, d, isCri, false);
  if (HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, true)) Check_FireMaxHP(enemy);
}

// --- land mines ----------------------------------------------------------------------------------

engine::Vec3 OUnit_ZhangFei::Get_Sub_Land_Mine_Pos(engine::Vec3 point) {
  constexpr float r = GameValue::BUNKER_SHIELD_HSIZE;
  const float d2 = point.x * point.x + point.y * point.y;
  if (d2 >= r * r) return point;
  if (d2 < 0.0001f) return {r, 0.0f, point.z};
  const float k = r / std::sqrt(d2);
  return {point.x * k, point.y * k, point.z};
}

void OUnit_ZhangFei::Check_Sub_Land_Mine(engine::Vec3 centre, float angle) {
  const int m = A(Atk::Main);
  Check_Sub_Land_Mine(centre, angle, GetSize(m), GetArea(m) * 0.5f);
}

// Scatters the mines at random over the blast's fan: a heading of 90 with an arc of 60 draws
// directions from 60 to 120.
void OUnit_ZhangFei::Check_Sub_Land_Mine(engine::Vec3 centre, float angle, float arc, float radius) {
  const int a = A(Atk::Sub_Land_Mine);
  if (!IsUseSubAtk(a)) return;
  const int n = GetCnt(a);
  // The bounds may come reversed: draw between the smaller and the larger.
  const float lo = GetStart(a) * GameValue::REF_DIS_SCALE;
  // The two bounds scale differently, one with the reference distance and one with the blast's
  // radius, so a small blast can put this one below the other.
  const float hi = GetEnd(a) * radius;
  for (int i = 0; i < n; ++i) {
    const float dir = Math::Get_RandomStatic(Rand(), angle - arc * 0.5f, angle + arc * 0.5f);
    const float dis = Math::Get_RandomStatic(Rand(), std::min(lo, hi), std::max(lo, hi));
    Start_Sub_Land_Mine(Get_Sub_Land_Mine_Pos(centre + Math::AngleToDir(dir) * dis));
  }
}

// Built on the main attack's data with no enemy, as nobody has stepped on the mine yet. The
// distance bonuses therefore follow the mine's own height on the field, not that of the enemy who
// later sets it off.
float OUnit_ZhangFei::GetDamage_Sub_Land_Mine(engine::Vec3 point) {
  DmgData d;
  SetAtkDmgData(A(Atk::Main), nullptr, d, false, true);
  const float y = std::fabs(point.y);
  d.per += GameValue::Get_Dis_AtkPer(y);
  if (const StatMng_Player* stat = Stat()) {
    const ChipPer& near = stat->ChipOps.Effects.ALL_ATK_PER_UP_NEAR_BUNKER;
    if (near.Use && y <= GameValue::NEAR_BUNKER_DIS_Y) d.per += near.Per;
  }
  return static_cast<float>(d.Calc());
}

OEff* OUnit_ZhangFei::Start_Sub_Land_Mine(engine::Vec3 point) {
  const engine::Ref<OUnit_ZhangFei> self(this);
  OMap* map = Map();
  const StatMng_Player* stat = Stat();
  if (map == nullptr || stat == nullptr) return nullptr;
  const int a = A(Atk::Sub_Land_Mine);
  OEff* mine = map->Load_Eff(EEffName::Zhang_Fei_Land_Mine, GetElement(), GetUnitIdx());
  if (mine == nullptr) return nullptr;
  mine->SetPosition(point);
  mine->SetCastingTime(GetCastingTime(a));
  mine->SetPiercing(1);
  mine->SetTriggerCB([self](OEff* m, BattleObjBase* t) {
    if (OUnit_ZhangFei* z = self.Get()) z->OnTrigger_Sub_Land_Mine(m, t);
  });
  const float s = GetSize(a) * stat->GetUnitStat(GetUnitIdx(), a, EOptionType::AreaBase);
  SetScale(mine, {s, s, 1.0f});
  // What the burst deals is fixed now, with the options of this moment.
  mine->SetValue(MINE_VALUE_KEY_DMG, GetDamage_Sub_Land_Mine(point));
  mine->SetValue(MINE_VALUE_KEY_LAST_PER, GetStat(a, EOptionType::DMGLast_Per));
  mine->SetValue(MINE_VALUE_KEY_LAST_ADD, GetStat(a, EOptionType::DMGLast));
  // Compounds with the main attack's bonus in the same way as the needles' knock-back, but is
  // frozen into the mine.
  mine->SetValue(MINE_VALUE_KEY_NUCKBACK_PER,
                 (1.0f + GetStat(A(Atk::Main), EOptionType::NuckBack_Per)) * (1.0f + GetStat(a, EOptionType::NuckBack_Per)) - 1.0f);
  mine->SetValue(MINE_VALUE_KEY_NUCKBACK_ADD, GetStat(a, EOptionType::NuckBack));
  mine->OnPlay();
  return mine;
}

// A touch before the arming time returns ahead of CheckPiercing, so it does not use the mine up.
// With an arming time of 0.5, a touch at 0.3 is ignored and one at 0.5 sets it off.
void OUnit_ZhangFei::OnTrigger_Sub_Land_Mine(OEff* mine, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  const StatMng_Player* stat = Stat();
  if (enemy == nullptr || mine == nullptr || stat == nullptr) return;
  // Armed by its run time: earlier touches do nothing.
  if (mine->GetRunTime() < stat->GetUnitStat(GetUnitIdx(), A(Atk::Sub_Land_Mine), EOptionType::CoolTimeBase)) return;
  OnTrigger_Sub_Land_Main_Explosion(mine, enemy);
  // The burst is a picture with no trigger; the damage went to the touching enemy in the call
  // above.
  StartTimedEff(EEffName::Zhang_Fei_Land_Mine_Explosion, mine->GetPosition(), kExplosionLife, ScaleOf(mine));
  mine->CheckPiercing();
}

void OUnit_ZhangFei::OnTrigger_Sub_Land_Main_Explosion(OEff* mine, OEnemy* enemy) {
  // CalcLastDmg is not told which effect hit, so the mine is handed over in this member for the
  // length of the hit. It must be reset straight afterwards, or a later calculation could read a
  // mine that has nothing to do with it.
  HitMine = engine::Ref<OEff>(mine);
  const bool applied = HitEnemy(enemy, mine, A(Atk::Sub_Land_Mine), FloatValue(mine, MINE_VALUE_KEY_DMG), false, true);
  HitMine.Reset();
  if (applied) Check_Sub_Land_Mine_NuckBack(enemy, mine);
}

void OUnit_ZhangFei::Check_Sub_Land_Mine_NuckBack(OEnemy* enemy, OEff* mine) {
  const StatMng_Player* stat = Stat();
  const int a = A(Atk::Sub_Land_Mine);
  if (enemy == nullptr || enemy->IsDie() || mine == nullptr || stat == nullptr) return;
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), a, EBuffType::NuckBack);
  if (rec == nullptr) return;
  // The chance is read at the moment of the hit, the strength from the mine. The direction, away
  // from the mine, is set only when the buff took hold.
  if (enemy->SetBuff(rec, this, {}, GetStat(a, EOptionType::NuckBack_Prob), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                     FloatValue(mine, MINE_VALUE_KEY_NUCKBACK_PER), FloatValue(mine, MINE_VALUE_KEY_NUCKBACK_ADD)) != nullptr)
    enemy->SetNuckBackDir(enemy->GetPosition() - mine->GetPosition());
}

// Takes over just for a mine hit in progress; other attacks go to the base. It stands in for the
// base there because the base has no access to the values stored on the mine.
int OUnit_ZhangFei::CalcLastDmg(float damage, int atkno, OEnemy* enemy) {
  const OEff* mine = HitMine.Get();
  const StatMng_Player* stat = Stat();
  if (atkno != A(Atk::Sub_Land_Mine) || mine == nullptr || stat == nullptr) return OUnit::CalcLastDmg(damage, atkno, enemy);
  // The mine's last-damage options are those of the moment it was laid.
  const ChipEffects& chips = stat->ChipOps.Effects;
  const HeroDmgTarget t = GetDmgTarget(enemy);
  double h = 0.0, d = 0.0, s = 0.0;
  if (enemy != nullptr) {
    // The test is strict: an enemy at exactly 0.7 of its health gets no bonus. These chips are
    // read now, while the mine's own options date from its laying.
    if (chips.DMGLAST_PER_UP_ENEMY_HP70.Use && t.hpRatio > 0.7f) h = chips.DMGLAST_PER_UP_ENEMY_HP70.Per;
    if (chips.DMGLAST_PER_UP_DBUFF_ENEMY.Use && t.dbuffCnt > 0) d = chips.DMGLAST_PER_UP_DBUFF_ENEMY.Per;
    if (chips.DMGLAST_PER_UP_SPECIAL_ENEMY.Use && t.special) s = chips.DMGLAST_PER_UP_SPECIAL_ENEMY.Per;
  }
  // The bonuses multiply instead of adding up: 0.1 for health and 0.2 for a debuff turn 100 into
  // 100 * 1.1 * 1.2 = 132.
  const double v = (1.0 + h) *
                   GameValue::Calc_Stat(damage, FloatValue(mine, MINE_VALUE_KEY_LAST_PER), FloatValue(mine, MINE_VALUE_KEY_LAST_ADD)) *
                   (1.0 + d) * (1.0 + s);
  // The minimum reads after rounding: 1.6 gives 2.
  return std::max(1, Math::RoundToint(v));
}

// --- team-ups ------------------------------------------------------------------------------------

void OUnit_ZhangFei::StartAtk_Unit_DiaoChan(OEff* blast) {
  const int a = A(Atk::Unit_DiaoChan);
  OMap* map = Map();
  if (blast == nullptr || map == nullptr || !IsUseSubAtk(a)) return;
  if (dynamic_cast<OUnit_DiaoChan*>(GetTeamUnit(static_cast<int>(EUnitName::Diao_Chan))) == nullptr) return;
  const float r = ScaleOf(blast).y * 0.5f;
  // The circle lies ahead of the blast and touches its origin: with a y scale of 4, r is 2, the
  // centre is 2 ahead and the pull reaches from the blast's position to 4 ahead.
  const engine::Vec3 centre = blast->GetPosition() + Math::AngleToDir(Heading(blast)) * r;
  const float pull = GetPull(a);
  for (OEnemy* e : map->GetPlayEnemys(centre, r, true, true)) e->Set_Pull(centre, pull, 0.0f);
  NoteTeamUp(a);
}

// Does not ask whether the enemy still lives: its place is enough for the teammate's attack, so a
// killing blast hit triggers it too. The team-up is noted only when the teammate was there to
// fire.
void OUnit_ZhangFei::StartAtk_Unit_LuBu(OEnemy* enemy) {
  if (enemy == nullptr || !IsUseSubAtk(A(Atk::Unit_LuBu))) return;
  if (auto* lu = dynamic_cast<OUnit_LuBu*>(GetTeamUnit(static_cast<int>(EUnitName::Lu_Bu)))) {
    lu->StartAtk_Small(enemy->GetOffsetPosition(), true);
    NoteTeamUp(A(Atk::Unit_LuBu));
  }
}
