/*
 * Fires a beam in a fixed direction after a short delay, together with side beams and sweeping
 * beams, and works out what their hits do. StartActiveAtk picks the enemy, fixes FireDir and
 * starts FireTime; TimeCheck runs that timer down, sets the casting time and calls StartAtk_Main,
 * which starts the others. Each beam's trigger callback leads to its OnTrigger method, which takes
 * the damage from the matching GetDamage method. Hits that are taken may add debuffs, an explosion
 * or a rupture. OnPlay has to run first, as it fills LVAtkPer and PlayCastingTime, which later
 * attacks read.
 */
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_beam.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "tables/enemy_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::Heading;
using hero_helpers::LiveEnemy;
using Atk = OUnit_GuanYu::AtkName;
using Math = Utile_Class_Math;
constexpr int A(Atk a) { return static_cast<int>(a); }

// How long the explosion effect stays; its damage is dealt at once and does not wait for it.
constexpr float kExplosionLife = 2.0f;
// Multiplies the rupture's interval to give its life: an interval of 0.5 keeps the slash for 0.55.
constexpr float kRuptureLifeFactor = 1.1f;
// Hits are tested with this thin width, while the beam's size comes from the attack's area.
constexpr float kRuptureHitWidth = 0.01f;
constexpr float kMinLife = 0.01f;
constexpr float kEdgeInset = 0.001f;
}  // namespace

// --- start and aim -----------------------------------------------------------------------------

void OUnit_GuanYu::OnPlay() {
  // The timer is zeroed so that a shot still pending from an earlier play does not go off in this
  // one. PlayCastingTime is taken after the base class has started, and later lengthens his own
  // sweeping beams.
  LVAtkPerInit();
  FireTime.Init(0.0f);
  OUnit::OnPlay();
  PlayCastingTime = GetCastingTime_Beam();
}

// Stores the level-based area attack bonus of each attack, for the level he has at this moment.
// The entry under -1 counts for every attack: 0.1 there and 0.05 for one attack gives that attack
// 0.15. Without tables or a record the bonuses stay zero.
void OUnit_GuanYu::LVAtkPerInit() {
  LVAtkPer.fill(0.0f);
  const ToolData* td = Tables();
  const TUnitStatData* rec = td != nullptr ? td->Get_TUnitStat(GetUnitIdx()) : nullptr;
  if (rec == nullptr) return;
  const float all = rec->GetStat(-1, EOptionType::Area_Atk_Per, Data.LV);
  for (int i = 0; i < static_cast<int>(LVAtkPer.size()); ++i)
    LVAtkPer[static_cast<std::size_t>(i)] = all + rec->GetStat(i, EOptionType::Area_Atk_Per, Data.LV);
}

// Finds an enemy within the attack's range, or null if there is none. Grade search comes first and
// ignores israndom: it keeps the highest grade present and takes the nearest of those.
OEnemy* OUnit_GuanYu::SearchEnemy(int atk, bool israndom) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(GetAtk_DIS(atk, 0.0f, 0.0f, true), true, IsSearchStealth());
  if (list.empty()) return nullptr;
  if (IsGradeSearch()) {
    EEnemyGrade top = EEnemyGrade::Normal;
    for (const OEnemy* e : list) top = std::max(top, GradeOf(e));
    list.erase(std::remove_if(list.begin(), list.end(), [top](const OEnemy* e) { return GradeOf(e) != top; }),
               list.end());
    return hero_helpers::NearestEnemy(*map, GetAtkPosition(), list, false);
  }
  // The index relies on Range leaving out its upper bound for integers; the list is known not to
  // be empty here.
  if (israndom) return list[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(list.size())))];
  return hero_helpers::NearestEnemy(*map, GetAtkPosition(), list, false);
}

// Begins an attack but does not fire yet. Without an enemy it returns before the base class is
// called, so nothing of the attack is started.
void OUnit_GuanYu::StartActiveAtk() {
  OEnemy* t = SearchEnemy(A(Atk::Main), false);
  if (t == nullptr) return;
  OUnit::StartActiveAtk();
  if (State == EState::attack && CoolTime.IsPlay()) {
    // Re-based on the beam's cool time: what already ran stays run.
    const float grow = GetCoolTime_Beam() - CoolTime.Max;
    // With 4.8 of 5 left and a beam cool time of 6, grow is 1 and the timer becomes 5.8 of 6,
    // which keeps the 0.2 already run.
    CoolTime.Now += grow;
    CoolTime.Max += grow;
  }
  const engine::Vec3 from = GetAtkPosition();
  engine::Vec3 dir = t->GetOffsetPosition() - from;
  dir.z = 0.0f;
  const float len = dir.Length();
  // The direction is fixed here and not corrected during the delay, even if the enemy moves on. An
  // enemy exactly at the attack origin gives no direction, so the beam then goes straight up.
  FireDir = len > 0.0f ? dir / len : engine::Vec3{0.0f, 1.0f, 0.0f};
  if (OMap* map = Map()) {
    // The aim point is where the beam will meet the edge of the area, not the enemy's own
    // position.
    const engine::Vec2 edge = map->GetAreaEdgePoint(from.XY(), FireDir.XY());
    SetTargetPos(engine::Vec3{edge.x, edge.y, 0.0f});
  }
  FireTime.Init(FIRE_DELAY);
}

// Runs the firing delay down after the base class's timers and fires once when it ends.
void OUnit_GuanYu::TimeCheck(float deltatime) {
  OUnit::TimeCheck(deltatime);
  if (!FireTime.IsPlay()) return;
  FireTime.Update(-deltatime);
  if (!FireTime.IsEnd()) return;
  // Stopped before firing, so that the next frame does not fire again.
  FireTime.Init(0.0f);
  // Has to come before StartAtk_Main, since the main and side beams are given a pointer to
  // CastingTime.
  SetCastingTime(GetCastingTime_Beam());
  StartAtk_Main();
}

// Takes the hero-wide share u out of s, so that it multiplies the attack's own share instead of
// being added to it. A base of 2 with u = 0.5, s = 0.7 and no flat part gives 1.5 × (2 + 2 × 0.2)
// = 3.6. The flat part is added unscaled, and the result is at least 0.1.
float OUnit_GuanYu::GetCastingTime_Beam() const {
  const StatMng_Player* stat = Stat();
  const int m = A(Atk::Main);
  const float c0 = GetStat(m, EOptionType::CastingBase);
  const float u = stat != nullptr ? stat->GetUnitStat(GetUnitIdx(), -1, EOptionType::Casting_Per) : 0.0f;
  const float s = GetStat(m, EOptionType::Casting_Per);
  const float a = GetStat(m, EOptionType::Casting);
  return std::max(a + (1.0f + u) * (c0 + c0 * (s - u)), 0.1f);
}

float OUnit_GuanYu::GetCoolTime_Beam() const {
  const StatMng_Player* stat = Stat();
  const int m = A(Atk::Main);
  const float b = GetStat(m, EOptionType::CoolTimeBase);
  const float u = stat != nullptr ? stat->GetUnitStat(GetUnitIdx(), -1, EOptionType::CoolTime_Per) : 0.0f;
  const float s = GetStat(m, EOptionType::CoolTime_Per);
  const float a = GetStat(m, EOptionType::CoolTime);
  const float mp = GetStat(m, EOptionType::CoolTime_Mul_Per);
  const float acc = GetStat(m, EOptionType::CoolTime_Acc_Per);
  const float dm = GetDungeonBuffCoolTimeMul(m);
  return std::max(dm * (1.0f + mp) * (1.0f + u) * (b + b * (s - u) + a) / (1.0f + acc), 0.1f);
}

// --- beams -------------------------------------------------------------------------------------

OEff_Beam* OUnit_GuanYu::LoadBeam() {
  // Main, side, sweeping and rupture beams all come from this one effect kind. An effect that is
  // not a beam is taken off again and null returned, which the callers have to expect.
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Guan_Yu_Atk, GetElement(), GetUnitIdx());
  auto* beam = dynamic_cast<OEff_Beam*>(eff);
  if (beam == nullptr && eff != nullptr) eff->Remove();
  return beam;
}

// Without a map the point itself comes back, which makes a beam of no length.
engine::Vec3 OUnit_GuanYu::EdgePoint(engine::Vec3 from, float angle) const {
  const OMap* map = Map();
  if (map == nullptr) return from;
  const engine::Vec2 e = map->GetAreaEdgePoint(from.XY(), angle);
  return {e.x, e.y, 0.0f};
}

// Fires the main beam and then the beams that depend on it; if it cannot be loaded, no side or
// sweeping beam starts either.
OEff_Beam* OUnit_GuanYu::StartAtk_Main() {
  const engine::Ref<OUnit_GuanYu> self(this);
  OMap* map = Map();
  OEff_Beam* beam = map != nullptr ? LoadBeam() : nullptr;
  if (beam == nullptr) return nullptr;
  const int m = A(Atk::Main);
  const engine::Vec3 s = GetAtkPosition();
  // Worked out anew from where the attack origin is now, along the direction fixed when the attack
  // began.
  const engine::Vec2 edge = map->GetAreaEdgePoint(s.XY(), FireDir.XY());
  const int r = GetReflection(m);
  beam->SetStart(s, true);
  beam->SetEnd(engine::Vec3{edge.x, edge.y, 0.0f}, r <= 0, true);
  beam->SetIntervalTime(GetInterval(m));
  // Passed by address, so the beam goes by the hero's own casting timer; the sweeping beams get a
  // time of their own instead.
  beam->SetCastingTime(&CastingTime);
  beam->SetSize(GetArea(m));
  beam->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_GuanYu* g = self.Get()) g->OnTrigger_Main(e, t);
  });
  beam->CreateReflex(r);
  beam->SetEndCB([self](BattleObjBase*) {
    if (OUnit_GuanYu* g = self.Get()) g->SND_Stop(EObjSndMode::Atk);
  });
  beam->OnPlay();
  // The side beams fan out from the heading the main beam really has, so it is read once that beam
  // is set up and playing.
  const float a = Heading(beam);
  StartAtk_Sub(a);
  // One sweeping beam comes with the card and GetCnt adds more. The zero casting time and interval
  // are replaced inside for beams that are not borrowed.
  if (IsUseSubAtk(A(Atk::Wiper)))
    StartAtk_Wiper(s, GetCnt(A(Atk::Wiper), 0) + 1, false, 0.0f, 0.0f, a);
  return beam;
}

// Alternates the sides and widens by 10 degrees per pair: i = 0, 1, 2, 3 gives +10, -10, +20, -20
// from the given angle.
float OUnit_GuanYu::SubBeamAngle(float angle, int i) {
  const float step = 10.0f * static_cast<float>(i / 2 + 1);
  return i % 2 == 0 ? angle + step : angle - step;
}

// Adds up the beams from two sources: one from a lucky chip roll, and GetCnt + 1 from the card. A
// lucky roll with a count of 1 makes three beams, at +10, -10 and +20 degrees. With neither, the
// loop does not run.
void OUnit_GuanYu::StartAtk_Sub(float angle) {
  const engine::Ref<OUnit_GuanYu> self(this);
  int n = 0;
  if (const StatMng_Player* stat = Stat()) {
    if (stat->ChipOps.Effects.UNIT_GUANYU_USE_SUB_PROB_ADD_CNT.Roll(Rand())) n = 1;
  }
  if (IsUseSubAtk(A(Atk::Sub))) n += GetCnt(A(Atk::Sub), 0) + 1;
  const engine::Vec3 s = GetAtkPosition();
  const int r = GetReflection(A(Atk::Sub));
  for (int i = 0; i < n; ++i) {
    OEff_Beam* beam = LoadBeam();
    if (beam == nullptr) continue;
    beam->SetStart(s, true);
    beam->SetEnd(EdgePoint(s, SubBeamAngle(angle, i)), r <= 0, true);
    // Interval and size are those of the main beam; bounces and damage follow the side attack's
    // own stats.
    beam->SetIntervalTime(GetInterval(A(Atk::Main)));
    beam->SetCastingTime(&CastingTime);
    beam->SetSize(GetArea(A(Atk::Main)));
    beam->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
      if (OUnit_GuanYu* g = self.Get()) g->OnTrigger_Sub(e, t);
    });
    beam->CreateReflex(r);
    beam->OnPlay();
  }
}

// Starts count beams that turn about start, each in the opposite sense to the one before. His own
// use angle and live stats and overwrite the casting and interval passed in; borrowed ones keep
// the caller's values and ignore angle.
void OUnit_GuanYu::StartAtk_Wiper(engine::Vec3 start, int count, bool borrowed, float casting, float interval,
                                  float angle) {
  const engine::Ref<OUnit_GuanYu> self(this);
  OMap* map = Map();
  if (map == nullptr || count <= 0) return;
  float sign = Rand().Range(0, 2) == 0 ? -1.0f : 1.0f;
  engine::Vec3 end;
  if (borrowed) {
    const BattleObjBase* bunker = BunkerObj();
    // A borrowed sweep points away from the bunker through start, with the map origin taken if
    // there is no bunker. If the two points coincide there is no direction to normalise, so it
    // points up.
    engine::Vec3 dir = start - (bunker != nullptr ? bunker->GetPosition() : engine::Vec3{});
    dir.z = 0.0f;
    if (dir.SqrLength() <= 0.0f) dir = {0.0f, 1.0f, 0.0f};
    const engine::Vec2 e = map->GetAreaEdgePoint(start.XY(), dir.XY().Normalized());
    end = {e.x, e.y, 0.0f};
  } else {
    end = EdgePoint(start, angle);
    interval = GetInterval(A(Atk::Main));
    // The casting time now and the one noted at play are added: 2 now and 1.5 then let the beam
    // sweep for 3.5.
    casting = GetCastingTime_Beam() + PlayCastingTime;
  }
  // A wiper that does not end would sweep for good: the shortest life is a hundredth of a second.
  casting = std::max(casting, kMinLife);
  const float width = GetArea(A(Atk::Wiper));
  for (int i = 0; i < count; ++i) {
    OEff_Beam* beam = LoadBeam();
    if (beam == nullptr) continue;
    beam->Set_BeamMode(OEff_Beam::EBeamMode::OEff_Beam_EBeamMode_Rotation, {sign});
    beam->SetStart(start, true);
    beam->SetEnd(end, true, true);
    beam->SetIntervalTime(interval);
    beam->SetCastingTime(casting);
    beam->SetSize(width);
    beam->SetSpeed(1.0f);
    beam->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
      if (OUnit_GuanYu* g = self.Get()) g->OnTrigger_Wiper(e, t);
    });
    // Set before OnPlay, because OnTrigger_Wiper and GetDamage_Wiper both tell a borrowed beam by
    // this value.
    if (borrowed) beam->SetValue(UNIT_VALUE_KEY_BORROW_ATK, true);
    beam->OnPlay();
    sign = -sign;
  }
}

// Rolls the attack's start value against 100 and cuts through the enemy's position on success. An
// enemy killed by the hit still counts, since only its position is used.
void OUnit_GuanYu::StartAtk_Rupture(OEnemy* enemy) {
  const int a = A(Atk::Rupture);
  if (enemy == nullptr || !IsUseSubAtk(a)) return;
  if (!GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "rupture")) return;
  Start_Rupture(enemy->GetOffsetPosition());
}

// Lays a slash through pos at a random angle, reaching up to GetEnd to each side, so 2 × GetEnd in
// full. From x = 0 heading along +x with a reach of 3 and an edge at x = 2, it runs from 1.999 to
// -3.
OEff_Beam* OUnit_GuanYu::Start_Rupture(engine::Vec3 pos) {
  const engine::Ref<OUnit_GuanYu> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  const int a = A(Atk::Rupture);
  const engine::Vec3 v = Math::AngleToDir(Rand().Range(0.0f, 360.0f));
  const float L = GetEnd(a);
  const engine::Vec2 p = pos.XY();
  const engine::Vec2 dv = v.XY();
  // Each half of the slash stops just inside the edge it would cross.
  engine::Vec2 cross;
  engine::Vec2 S = p + dv * L;
  if (map->Check_CrossArea(p, S, 0, cross, true, true, true, true, true) != 0) S = cross - dv * kEdgeInset;
  engine::Vec2 E = p - dv * L;
  if (map->Check_CrossArea(p, E, 0, cross, true, true, true, true, true) != 0) E = cross + dv * kEdgeInset;
  OEff_Beam* beam = LoadBeam();
  if (beam == nullptr) return nullptr;
  beam->SetStart(engine::Vec3{S.x, S.y, 0.0f}, true);
  beam->SetEnd(engine::Vec3{E.x, E.y, 0.0f}, true, false);
  beam->SetIntervalTime(0.0f);
  beam->SetCastingTime(kRuptureLifeFactor * GetInterval(a));
  beam->SetSize(GetArea(a));
  beam->SetTriggerWidth(kRuptureHitWidth);
  beam->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_GuanYu* g = self.Get()) g->OnTrigger_Rupture(e, t);
  });
  beam->OnPlay();
  // Tests for hits right after the start instead of leaving the first test to a later frame.
  beam->CheckTrigger_Collider(0);
  return beam;
}

// Needs a living enemy that is burning, so a main hit that kills sets off no explosion.
void OUnit_GuanYu::StartAtk_Explosion(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(A(Atk::Explosion)) || !enemy->IsBuff(EBuffType::Fire)) return;
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Guan_Yu_Explosion, GetElement(), GetUnitIdx());
  // A failed load costs only the visible effect: the hit below is still dealt, with the hero
  // himself as its source.
  if (eff != nullptr) {
    // A timer effect takes its life through SetTime, other effects take it as a casting time.
    if (auto* timer = dynamic_cast<OEff_Timer*>(eff))
      timer->SetTime(kExplosionLife);
    else
      eff->SetCastingTime(kExplosionLife);
    eff->SetPosition(enemy->GetOffsetPosition());
    if (engine::Object* o = eff->GetObject()) o->SetLocalScale(engine::Vec3::One());
    eff->OnPlay();
  }
  // The burning enemy alone takes the blast, at once.
  HitEnemy(enemy, eff != nullptr ? static_cast<BattleObjBase*>(eff) : this, A(Atk::Explosion),
           GetDamage_Explosion(eff, enemy, false), false, true);
}

// --- hits --------------------------------------------------------------------------------------

void OUnit_GuanYu::OnTrigger_Main(OEff* eff, BattleObjBase* target) {
  // Main beam hit: the stun check, explosion and rupture follow only a hit that was taken, and
  // each of them tests its own conditions.
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  if (HitEnemy(enemy, eff, A(Atk::Main), GetDamage_Main(eff, enemy, isCri), isCri, true)) {
    Check_Stop_Main(enemy);
    StartAtk_Explosion(enemy);
    StartAtk_Rupture(enemy);
  }
  // Outside the condition on purpose of the rule that a refused hit also waits one interval before
  // this beam tries the same enemy again.
  eff->SetPassTarget(enemy, eff->GetInterval());
}

// Side beam hit, built like the main one, but it slows instead of stopping and sets off no
// explosion.
void OUnit_GuanYu::OnTrigger_Sub(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Sub));
  if (HitEnemy(enemy, eff, A(Atk::Sub), GetDamage_Sub(eff, enemy, isCri), isCri, true)) {
    Check_Slow_Sub(enemy);
    StartAtk_Rupture(enemy);
  }
  eff->SetPassTarget(enemy, eff->GetInterval());
}

void OUnit_GuanYu::OnTrigger_Wiper(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const bool borrowed = eff->GetValueAs<bool>(UNIT_VALUE_KEY_BORROW_ATK).value_or(false);
  // Returns before the pass time is set, so one of his own beams can strike this enemy as soon as
  // it passes the test. Borrowed beams do not ask.
  if (!borrowed && !enemy->IsSearchTarget(false)) return;
  const bool isCri = !borrowed && CheckCri(enemy, A(Atk::Wiper));
  const bool taken = HitEnemy(enemy, eff, A(Atk::Wiper), GetDamage_Wiper(eff, enemy, isCri), isCri, true);
  // A borrowed sweep only deals damage; the defence-down and the rupture belong to his own.
  if (taken && !borrowed) {
    Check_DefDown_Wiper(enemy);
    StartAtk_Rupture(enemy);
  }
  eff->SetPassTarget(enemy, eff->GetInterval());
}

// Never critical and starts nothing further, so one rupture does not lead to another.
void OUnit_GuanYu::OnTrigger_Rupture(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  eff->SetPassTarget(enemy, 0.0f);
  HitEnemy(enemy, eff, A(Atk::Rupture), GetDamage_Rupture(eff, enemy, false), false, true);
}

// --- damage ------------------------------------------------------------------------------------

float OUnit_GuanYu::GetBeamPer(int atk, OEnemy* enemy, float k, float per) {
  // Applies k to the bonus without its level share l, then adds l back whole; an attack number
  // outside the table has l = 0. With l = 0.2, per = 0.5, k = 0.5 and d = 0 the result is 0.2 +
  // 1.3 × 0.5 - 1 = -0.15, while k = 1 gives per back unchanged. The 0.01 floor keeps the scaled
  // part positive.
  const float l = atk >= 0 && atk < static_cast<int>(LVAtkPer.size()) ? LVAtkPer[static_cast<std::size_t>(atk)] : 0.0f;
  float d = 0.0f;
  // The distance bonus is written into d and added at the end, so k does not scale it.
  SetDisAtkUP(enemy, false, d);
  return l + std::max(1.0f + per - l, 0.01f) * k - 1.0f + d;
}

float OUnit_GuanYu::ReflexMul(int atk, const OEff* eff) const {
  const float p = GetStat(atk, EOptionType::ReFlection_DMG_Per);
  if (p == 0.0f || eff == nullptr) return 1.0f;
  return std::pow(1.0f + p, static_cast<float>(eff->GetReflection()));
}

// Works out the main beam's damage; with the DBuffStack card, k grows with the debuff stacks on
// the enemy.
float OUnit_GuanYu::GetDamage_Main(OEff* eff, OEnemy* enemy, bool isCri) {
  const int m = A(Atk::Main);
  DmgData d;
  SetAreaDmgData(m, enemy, d, isCri, true);
  float k = 1.0f;
  if (IsUseSubAtk(A(Atk::DBuffStack)) && enemy != nullptr) {
    float st = 0.0f;
    // Counts the stacks of debuffs that IsBuff still confirms, not every entry held in the map.
    for (const auto& [kind, b] : enemy->Buff) {
      if (GameValue::IsDBuff(kind) && enemy->IsBuff(kind)) st += b.Stack;
    }
    // The main attack's start value is the gain per stack and its end value the cap. With 0.05 and
    // 0.3, four stacks give 1.2 and ten stop at 1.3.
    k = 1.0f + std::min(st * GetStart(m), GetEnd(m));
  }
  const float per = GetBeamPer(m, enemy, k, d.per);
  return static_cast<float>(GameValue::Calc_Atk(d.power, d.mula, per, d.add)) * ReflexMul(m, eff);
}

float OUnit_GuanYu::GetDamage_Sub(OEff* eff, OEnemy* enemy, bool isCri) {
  const int s = A(Atk::Sub);
  DmgData d;
  SetAreaDmgData(s, enemy, d, isCri, true);
  // The factor 0.5 halves the bonus part and the base in GetBeamPer, but leaves the level share
  // and the distance bonus whole.
  const float per = GetBeamPer(s, enemy, 0.5f, d.per);
  return static_cast<float>(GameValue::Calc_Atk(d.power, d.mula, per, d.add)) * ReflexMul(s, eff);
}

// His own sweep deals half of the calculated damage and a borrowed one a quarter, so 100 becomes
// 50 or 25. The borrowed one starts from his play-time values and ignores isCri.
float OUnit_GuanYu::GetDamage_Wiper(OEff* eff, OEnemy* enemy, bool isCri) {
  const int w = A(Atk::Wiper);
  const bool borrowed = eff != nullptr && eff->GetValueAs<bool>(UNIT_VALUE_KEY_BORROW_ATK).value_or(false);
  DmgData d;
  if (borrowed) {
    GetPlayDmgData(w, true, d);
    return 0.25f * static_cast<float>(d.Calc());
  }
  SetAreaDmgData(w, enemy, d, isCri, false);
  return 0.5f * static_cast<float>(d.Calc());
}

// Uses the play-time values alone, so neither the enemy struck nor a critical hit changes the
// result.
float OUnit_GuanYu::GetDamage_Rupture(OEff* eff, OEnemy* enemy, bool isCri) {
  (void)eff, (void)enemy, (void)isCri;
  DmgData d;
  GetPlayDmgData(A(Atk::Rupture), true, d);
  return static_cast<float>(d.Calc());
}

float OUnit_GuanYu::GetDamage_Explosion(OEff* eff, OEnemy* enemy, bool isCri) {
  (void)eff, (void)isCri;
  const int x = A(Atk::Explosion);
  const StatMng_Player* stat = Stat();
  const float b = stat != nullptr ? stat->GetPower(GetUnitIdx(), x) : 0.0f;
  const float m = GetStat(x, EOptionType::Mulavalue_Area);
  // Distance is the enemy's height above or below y = 0, with the sign dropped.
  const float y = enemy != nullptr ? std::fabs(enemy->GetPosition().y) : 0.0f;
  const float per = LVAtkPer[static_cast<std::size_t>(x)] + GameValue::Get_Dis_AtkPer(y);
  // The attack's start value multiplies the finished damage: 200 with a start value of 1.5 becomes
  // 300.
  return GetStart(x) * static_cast<float>(GameValue::Calc_Atk(b, m, per, 0.0f));
}

// --- debuffs -----------------------------------------------------------------------------------

void OUnit_GuanYu::Check_Stop_Main(OEnemy* enemy) {
  // Tries to stop the enemy if the main attack has a Stop record; without one, or if the hit has
  // killed the enemy, nothing happens. Chance and duration come from the main attack's stats.
  const StatMng_Player* stat = Stat();
  const int m = A(Atk::Main);
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), m, EBuffType::Stop) : nullptr;
  if (rec == nullptr || enemy == nullptr || enemy->IsDie()) return;
  enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::Stop_Prob), GetStat(m, EOptionType::Stop_Time_Per),
                 GetStat(m, EOptionType::Stop_Time));
}

// Works like the stop check but reads the side attack's stats, and also passes the strength of the
// slow as a percentage and a flat part.
void OUnit_GuanYu::Check_Slow_Sub(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  const int s = A(Atk::Sub);
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), s, EBuffType::Slow) : nullptr;
  if (rec == nullptr || enemy == nullptr || enemy->IsDie()) return;
  enemy->SetBuff(rec, this, {}, GetStat(s, EOptionType::Slow_Prob), GetStat(s, EOptionType::Slow_Time_Per),
                 GetStat(s, EOptionType::Slow_Time), 0.0f, 0.0f, 0.0f, GetStat(s, EOptionType::Slow_Per),
                 GetStat(s, EOptionType::Slow));
}

// The same pattern for lowering defence, with the sweeping attack's stats; OnTrigger_Wiper calls
// it for his own beams and not for borrowed ones.
void OUnit_GuanYu::Check_DefDown_Wiper(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  const int w = A(Atk::Wiper);
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), w, EBuffType::DefDown) : nullptr;
  if (rec == nullptr || enemy == nullptr || enemy->IsDie()) return;
  enemy->SetBuff(rec, this, {}, GetStat(w, EOptionType::DefDown_Prob), GetStat(w, EOptionType::DefDown_Time_Per),
                 GetStat(w, EOptionType::DefDown_Time), 0.0f, 0.0f, 0.0f, GetStat(w, EOptionType::DefDown_Per),
                 GetStat(w, EOptionType::DefDown));
}
