/*
 * Runs a hero whose attack launches drones that seek enemies and fire volleys, and whose idle step
 * waits until no drone is left. Each drone calls back into the unit for targets, for its volleys
 * and for its end. Values fixed at launch travel in a shared DroneSetting, the once-per-launch
 * pulse waves in a shared LaunchGroup, and counters as values on each drone. Shots and waves carry
 * their damage and critical flag from firing to the hit. Drones holds raw pointers: a drone is
 * listed before it plays and taken out when it ends, and the last one out sets the cooldown.
 */
#include "battle/heroes/liu_bei/o_unit_liu_bei.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_liu_bei_pulse_wave.h"
#include "battle/effects/o_eff_move.h"
#include "battle/enemies/o_enemy.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/xiahou_dun/o_unit_xiahou_dun.h"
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
using hero_helpers::SetUniformScale;
using Atk = OUnit_LiuBei::AtkName;
using Math = Utile_Class_Math;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr float kLaunchOut = 1.25f;   ///< drones start this many body sizes out from the hero
constexpr float kShotGap = 0.15f;     ///< gap between shots, × the reference distance
constexpr float kSideShot = 45.0f;    ///< heading of the extra shots either side
constexpr float kUpgradeLife = 1.6f;
constexpr float kMuzzleLife = 0.4f;

// A drone without a stored grade counts as grade 1.
int GradeOfDrone(const OEff_Drone* drone) {
  return drone->GetValueAs<int>(OEff_Drone::DRONE_VALUE_GRADE).value_or(1);
}
}  // namespace

// A twin keeps the damage, shot counts, piercing and team attacks of its parent's launch. Clearing
// the split flag stops twins from splitting in turn, and clearing the upgrade flags keeps the
// volley count from raising their grade.
OUnit_LiuBei::DroneSetting OUnit_LiuBei::DroneSetting::GetSplitSetting() const {
  DroneSetting s = *this;
  s.UsePulseWave = false;
  s.UsePulseWaveEnd = false;
  s.UseUpgrade2 = false;
  s.UseUpgrade3 = false;
  s.UseSplit = false;
  s.PulseWaveSlow = nullptr;
  return s;
}

// --- life cycle --------------------------------------------------------------------------------

void OUnit_LiuBei::OnPlay() {
  // Cleared before the base runs, so a new play starts without bonus drones and its first attack
  // is number 1.
  Return_Drone_AddCnt = 0;
  AttackCnt = 0;
  OUnit::OnPlay();
}

void OUnit_LiuBei::Proc_Idle(float deltatime, float runtime) {
  // An entry left in Drones by mistake would keep the idle step from ever running again.
  if (!Drones.empty()) return;
  OUnit::Proc_Idle(deltatime, runtime);
}

void OUnit_LiuBei::StartActiveAtk() {
  // Counted before the range test, so a call that finds no enemy moves the number on too;
  // Get_Create_Drone_Grade compares it with its step.
  ++AttackCnt;
  OMap* map = Map();
  if (map == nullptr) return;
  if (map->GetPlayEnemys(GetAtk_DIS(A(Atk::Main), true), true, IsSearchStealth()).empty()) return;
  OUnit::StartActiveAtk();
  StartAtk_Main();
}

void OUnit_LiuBei::StartAtk_Main() {
  // The bonus from ended drones is added to each launch and not used up by it; OnPlay clears it.
  // With a count of 3 and a bonus of 2, five drones start.
  if (OEnemy* t = Create_Drone(GetCnt(A(Atk::Main)) + Return_Drone_AddCnt)) SetTargetPos(t);
}

// --- launch ------------------------------------------------------------------------------------

OEff_Drone* OUnit_LiuBei::LoadDrone() {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Liu_Bei_Weapon, GetElement(), GetUnitIdx());
  auto* drone = dynamic_cast<OEff_Drone*>(eff);
  if (drone == nullptr && eff != nullptr) eff->Remove();
  return drone;
}

void OUnit_LiuBei::HookDrone(OEff_Drone* drone) {
  // The callbacks hold a Ref instead of a bare this and ask it on each call; when it yields null,
  // the drone gets no target, no list and no volley.
  const engine::Ref<OUnit_LiuBei> self(this);
  drone->SetSearchFunc([self](engine::Vec3 pos) -> OEnemy* {
    OUnit_LiuBei* u = self.Get();
    return u != nullptr ? u->SearchTarget_Drone(pos) : nullptr;
  });
  // Hands out the live list, not a copy. Launches, splits and ends change it, so iterators into it
  // must not be kept across such calls.
  drone->SetGetDronsFunc([self]() -> const std::vector<OEff_Drone*>* {
    OUnit_LiuBei* u = self.Get();
    return u != nullptr ? &u->Drones : nullptr;
  });
  drone->SetAttackCB([self](OEff_Drone* d, float t) {
    if (OUnit_LiuBei* u = self.Get()) u->CreateDroneAttack(d, t);
  });
}

OEnemy* OUnit_LiuBei::Create_Drone(int cnt) {
  if (cnt <= 0) return nullptr;
  const engine::Ref<OUnit_LiuBei> self(this);
  const engine::Vec3 p = GetOffsetPosition();
  const float h0 = Heading(this);
  const float body = GetMaxBodySize();
  // One setting and one group serve the whole launch: the copied stats stay as they were at
  // launch, and a pulse wave spent by one drone is spent for its companions.
  const auto setting = std::make_shared<DroneSetting>(Create_DroneSetting());
  const auto group = std::make_shared<LaunchGroup>();
  const float interval = GetInterval(A(Atk::Drone));
  const float hover = GetAtk_DIS(A(Atk::Drone), false);
  const int shots = GetCnt(A(Atk::Drone));
  const float scale = GetArea(A(Atk::Drone));
  const float stagger = GetInterval(A(Atk::Main));
  OEnemy* result = nullptr;
  // o is the heading offset, d the start delay. With cnt 3 the step is 30 degrees: after drone 0,
  // o = 30 - 0 = 30, after drone 1, o = -30, so the headings are h0, h0 + 30 and h0 - 30.
  float o = 0.0f;
  float d = 0.0f;
  for (int i = 0; i < cnt; ++i) {
    if (OEff_Drone* drone = LoadDrone()) {
      // Asked per drone, so on an attack that qualifies each drone makes its own roll for grade 3.
      const int grade = Get_Create_Drone_Grade();
      drone->SetIdleDelay(d);
      drone->SetIntervalTime(interval);
      drone->SetMoveDis(hover);
      drone->SetAttackCnt(shots);
      drone->SetGroupInfo(OEff::GroupInfo(A(Atk::PulseWave), 0));
      drone->SetGroupInfo(OEff::GroupInfo(A(Atk::PulseWave_End), 0));
      drone->SetValue(OEff_Drone::DRONE_VALUE_ATTACK_CNT, 0);
      drone->SetValue(OEff_Drone::DRONE_VALUE_SPLIT_CNT, 0);
      drone->SetValue(OEff_Drone::DRONE_VALUE_ATK_PER, 0.0f);
      drone->SetValue(DRONE_VALUE_KEY_SETTING, setting);
      drone->SetValue(DRONE_VALUE_KEY_GROUP, group);
      SetDroneGrade(drone, grade, false);
      // The target is set before the drone joins Drones, so the next one in this loop sees that
      // enemy as claimed and prefers another.
      OEnemy* target = SearchTarget_Drone_First(p);
      drone->SetTarget(target);
      HookDrone(drone);
      const float h = h0 + o;
      drone->SetPosition(p + Math::AngleToDir(h) * (kLaunchOut * body));
      drone->SetEndPos(p);
      if (engine::Object* obj = drone->GetObject()) {
        obj->SetLocalScale(engine::Vec3{scale, scale, scale});
        obj->SetRotation(h);
      }
      Drones.push_back(drone);
      drone->SetEndCB([self](BattleObjBase* ended) {
        if (OUnit_LiuBei* u = self.Get()) u->OnDroneEnd(static_cast<OEff_Drone*>(ended->AsEff()));
      });
      // Played last: callbacks, position and list entry must be in place in case the drone acts or
      // ends at once.
      drone->OnPlay();
      if (result == nullptr) result = target;
    }
    // Headings h0, +s, −s, +2s, −2s … with s = 90 / cnt.
    o = (i % 2 == 1) ? -o : 90.0f / static_cast<float>(cnt) - o;
    // Advanced even when a load failed, so drone i waits i times the stagger and the others keep
    // their places; with 0.2 the third waits 0.4.
    d += stagger;
  }
  return result;
}

int OUnit_LiuBei::Get_Create_Drone_Grade() {
  const bool up2 = IsUseSubAtk(A(Atk::Create_DroneUP2));
  const bool up3 = IsUseSubAtk(A(Atk::Create_DroneUP3));
  if (!up2 && !up3) return 1;
  // The step is read from Create_DroneUP2 even when only Create_DroneUP3 is in use. With 3,
  // attacks 3, 6 and 9 qualify. A step below 1 gives grade 1, which also keeps zero out of fmod.
  const float n = GetStat(A(Atk::Create_DroneUP2), EOptionType::StartBase);
  if (n < 1.0f || std::fmod(static_cast<float>(AttackCnt), n) != 0.0f) return 1;
  const int a3 = A(Atk::Create_DroneUP3);
  // The roll for grade 3 goes first; if it fails, the drone is grade 2 when that upgrade is in
  // use, else grade 1.
  if (up3 && GameValue::CheckProb_Log(Rand(), GetStart(a3), 100, false, a3, "LiuBei")) return 3;
  return up2 ? 2 : 1;
}

// Later stat changes do not reach a setting already made. Speeds, shot lifetime and upgrade
// thresholds are not part of it and are read when they are needed.
OUnit_LiuBei::DroneSetting OUnit_LiuBei::Create_DroneSetting() const {
  DroneSetting s;
  s.AtkPer = GetStat(A(Atk::DroneAtk), EOptionType::Atk_Per);
  s.PulseWaveAtkPer = GetStat(A(Atk::PulseWave), EOptionType::Atk_Per);
  s.AtkCnt = GetCnt(A(Atk::DroneAtk));
  s.Piercing = GetPiercing(A(Atk::DroneAtk));
  s.AtkCnt2 = GetCnt(A(Atk::Drone2));
  s.Piercing2 = GetPiercing(A(Atk::Drone2));
  s.AtkCnt3 = GetCnt(A(Atk::Drone3));
  s.Piercing3 = GetPiercing(A(Atk::Drone3));
  s.UsePulseWave = IsUseSubAtk(A(Atk::PulseWave));
  s.UsePulseWaveEnd = IsUseSubAtk(A(Atk::PulseWave_End));
  if (const StatMng_Player* stat = Stat()) s.PulseWaveSlow = stat->GetBuff(GetUnitIdx(), A(Atk::PulseWave), EBuffType::Slow);
  s.UseUpgrade2 = IsUseSubAtk(A(Atk::Atk_DroneUp2));
  s.UseUpgrade3 = IsUseSubAtk(A(Atk::Atk_DroneUp3));
  s.UseSplit = IsUseSubAtk(A(Atk::Split1));
  s.SplitGrade = IsUseSubAtk(A(Atk::Split3)) ? 3 : IsUseSubAtk(A(Atk::Split2)) ? 2 : 1;
  s.UseXiahouDun = IsUseSubAtk(A(Atk::Unit_XiahouDun));
  s.UseCaoCao = IsUseSubAtk(A(Atk::Unit_CaoCao));
  return s;
}

OUnit_LiuBei::SettingPtr OUnit_LiuBei::Get_DroneSetting(OEff_Drone* drone) {
  if (drone == nullptr) return nullptr;
  // Tests both that the value exists and that its pointer is set. Otherwise a new setting is made
  // and stored, so with a non-null drone the result can be dereferenced and later calls get the
  // same one.
  if (auto s = drone->GetValueAs<SettingPtr>(DRONE_VALUE_KEY_SETTING); s && *s) return *s;
  auto made = std::make_shared<DroneSetting>(Create_DroneSetting());
  drone->SetValue(DRONE_VALUE_KEY_SETTING, made);
  return made;
}

// --- grades ------------------------------------------------------------------------------------

float OUnit_LiuBei::GetDroneSpeed(int grade) const {
  const int d = A(Atk::Drone);
  // Higher grades keep the Drone attack as the base and pass the speed options of their own attack
  // along with it.
  if (grade <= 1) return GetSpeed(d);
  const int x = grade == 2 ? A(Atk::Drone2) : A(Atk::Drone3);
  return GetSpeed(d, GetStat(x, EOptionType::SpeedBase), GetStat(x, EOptionType::Speed_Per),
                  GetStat(x, EOptionType::Speed));
}

void OUnit_LiuBei::SetDroneGrade(OEff_Drone* drone, int grade, bool upgrade) {
  if (drone == nullptr) return;
  drone->SetValue(OEff_Drone::DRONE_VALUE_GRADE, grade);
  drone->SetTrailGrade(grade);
  // Only an upgrade in flight changes speed by grade; a drone launched or split at grade 2 or 3
  // begins with the speed of grade 1.
  if (!upgrade || grade <= 1) {
    drone->SetSpeed(GetDroneSpeed(1));
    return;
  }
  const float before = GetDroneSpeed(grade - 1);
  // Scaling by the ratio of the two grades keeps other changes to the drone's speed: with grade
  // speeds 4 and 5, a drone now at 6 goes to 7.5. The test avoids a division by zero.
  if (before > 0.0f) drone->SetSpeed(drone->GetSpeed() * GetDroneSpeed(grade) / before);
}

void OUnit_LiuBei::Set_Drone1(OEff_Drone* drone) { SetDroneGrade(drone, 1, false); }
void OUnit_LiuBei::Set_Drone2(OEff_Drone* drone, bool upgrade) { SetDroneGrade(drone, 2, upgrade); }
void OUnit_LiuBei::Set_Drone3(OEff_Drone* drone, bool upgrade) { SetDroneGrade(drone, 3, upgrade); }

// --- targets -----------------------------------------------------------------------------------

OEnemy* OUnit_LiuBei::PickTarget(std::vector<OEnemy*> list, engine::Vec3 pos) {
  // The list is taken by value because it is filtered and sorted here.
  OMap* map = Map();
  if (map == nullptr || list.empty()) return nullptr;
  if (IsGradeSearch()) {
    EEnemyGrade top = EEnemyGrade::Normal;
    for (const OEnemy* e : list) top = std::max(top, GradeOf(e));
    list.erase(std::remove_if(list.begin(), list.end(), [top](const OEnemy* e) { return GradeOf(e) != top; }),
               list.end());
  }
  map->SortNear(pos, list);
  OEnemy* nearest = list.front();
  // Enemies another drone already holds go last: each drone seeks its own.
  for (OEnemy* e : list) {
    // Covers every listed drone, the searching one included, so its present target counts as
    // claimed and another enemy is preferred.
    const bool claimed = std::any_of(Drones.begin(), Drones.end(), [e](const OEff_Drone* d) { return d->GetTarget() == e; });
    if (!claimed) return e;
  }
  return nearest;
}

OEnemy* OUnit_LiuBei::SearchTarget_Drone(engine::Vec3 pos) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  // No range is passed here, unlike the search at launch, which is held to the main attack's
  // distance.
  return PickTarget(map->GetPlayEnemys(true, IsSearchStealth()), pos);
}

OEnemy* OUnit_LiuBei::SearchTarget_Drone_First(engine::Vec3 pos) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  return PickTarget(map->GetPlayEnemys(GetAtk_DIS(A(Atk::Main), true), true, IsSearchStealth()), pos);
}

// --- volleys -----------------------------------------------------------------------------------

float OUnit_LiuBei::LaunchDamage(int atk, OEnemy* target, float per, bool& isCri) {
  // Without a target no critical roll is made and the flag is false.
  isCri = target != nullptr && CheckCri(target, atk);
  // With 1.5 kept from launch and 1.8 current, d.per becomes -0.3 and the sum comes back to 1.5.
  DmgData d;
  // The record adds the attack's current percentage back: the launch's own one stands.
  d.per = per - GetStat(atk, EOptionType::Atk_Per);
  SetAtkDmgData(atk, target, d, isCri, target == nullptr);
  return static_cast<float>(d.Calc());
}

float OUnit_LiuBei::GetDamage_Main(OEnemy* target, float per, bool& isCri) {
  return LaunchDamage(A(Atk::DroneAtk), target, per, isCri);
}

void OUnit_LiuBei::Create_DroneAtk(EEffName name, OEff_Drone* drone, engine::Vec3 start, float heading, float speed,
                                   float life, int piercing, float dmg, bool cri, float t) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(name, GetElement(), GetUnitIdx());
  auto* shot = dynamic_cast<OEff_Move*>(eff);
  if (shot == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  const engine::Ref<OUnit_LiuBei> self(this);
  shot->SetSpeed(speed);
  shot->SetPiercing(piercing);
  shot->SetCastingTime(life);
  drone->AddAtk(shot);
  shot->SetMoveType_Angle(heading);
  shot->SetPosition(start);
  // Fixed at firing, so a shot that pierces strikes each enemy with the same damage and critical
  // flag.
  shot->SetValue(DRONEATK_VALUE_KEY_DMG, dmg);
  shot->SetValue(DRONEATK_VALUE_KEY_CRI, cri);
  shot->SetTriggerCB([self](OEff* e, BattleObjBase* target) {
    if (OUnit_LiuBei* u = self.Get()) u->OnTrigger_Main(e, target);
  });
  // A shot fired late in a long frame is already on its way.
  if (t > 0.0f)
    shot->OnPlay(t, BattleRuntime());
  else
    shot->OnPlay();
}

void OUnit_LiuBei::CreateDroneAttack(OEff_Drone* drone, float t) {
  if (drone == nullptr) return;
  const SettingPtr s = Get_DroneSetting(drone);
  const int g = GradeOfDrone(drone);
  int extraCnt = 0;
  int extraPierce = 0;
  if (g == 2) {
    extraCnt = s->AtkCnt2;
    extraPierce = s->Piercing2;
  } else if (g >= 3) {
    extraCnt = s->AtkCnt3;
    extraPierce = s->Piercing3;
  }
  // The grade's extra piercing goes to the straight shots as well as to the side shots.
  const int pierce = s->Piercing + extraPierce;
  const int a = A(Atk::DroneAtk);
  const float speed = GetSpeed(a);
  const float life = GetCastingTime(a);
  const EEffName name = g >= 3 ? EEffName::Liu_Bei_Atk3 : g == 2 ? EEffName::Liu_Bei_Atk2 : EEffName::Liu_Bei_Atk;
  bool cri = false;
  const float per = s->AtkPer + drone->GetValueAs<float>(OEff_Drone::DRONE_VALUE_ATK_PER).value_or(0.0f);
  // Rolled once against the drone's target and shared by the volley: its shots are all critical or
  // none is.
  const float dmg = GetDamage_Main(drone->GetTarget(), per, cri);
  const float h = Heading(drone);
  const engine::Vec3 q = drone->GetPosition();
  // A quarter turn from the heading, so the straight shots start side by side and fly parallel.
  const engine::Vec3 r = Math::AngleToDir(h - 90.0f);
  const float gap = kShotGap * GameValue::REF_DIS_SCALE;
  for (int i = 0; i < s->AtkCnt; ++i) {
    // Centres the row on the drone: 3 shots give k = -1, 0, 1 and 2 shots give -0.5, 0.5.
    const float k = static_cast<float>(i) - static_cast<float>(s->AtkCnt - 1) / 2.0f;
    Create_DroneAtk(name, drone, q + r * (gap * k), h, speed, life, pierce, dmg, cri, t);
  }
  // Extra shots leave from the drone's own position and alternate sides: three of them take +45,
  // -45 and +45 degrees.
  for (int i = 0; i < extraCnt; ++i)
    Create_DroneAtk(name, drone, q, i % 2 == 0 ? h + kSideShot : h - kSideShot, speed, life, pierce, dmg, cri, t);

  // The drone may have ended while its shots were being started; the follow-ups are for one still
  // in play.
  if (!drone->IsPlay) return;
  if (g >= 2) StartTimedEff(g >= 3 ? EEffName::Liu_Bei_Muzzle3 : EEffName::Liu_Bei_Muzzle2, q, kMuzzleLife);
  // These run after the shots, so a damage bonus or a new grade gained here counts from the next
  // volley.
  StartAtk_Unit_CaoCao(drone);
  StartAtk_Unit_XiahouDun(drone);
  Check_Attack_UpgaradeDrone(drone);
  Check_PulseWaves(drone);
}

void OUnit_LiuBei::StartTimedEff(EEffName name, engine::Vec3 pos, float life) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(name, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  SetLife(eff, life);
  eff->SetPosition(pos);
  SetUniformScale(eff, 1.0f);
  eff->OnPlay();
}

void OUnit_LiuBei::Check_Attack_UpgaradeDrone(OEff_Drone* drone) {
  const int g = GradeOfDrone(drone);
  if (g >= 3) return;
  const SettingPtr s = Get_DroneSetting(drone);
  // Called once per volley, so this counts volleys, not single shots. One call raises the grade by
  // one step at most.
  const int c = drone->GetValueAs<int>(OEff_Drone::DRONE_VALUE_ATTACK_CNT).value_or(0) + 1;
  drone->SetValue(OEff_Drone::DRONE_VALUE_ATTACK_CNT, c);
  if (g == 2 && s->UseUpgrade3) {
    const int n = Math::RoundToint(GetStat(A(Atk::Atk_DroneUp3), EOptionType::StartBase));
    if (c < n) return;
    Set_Drone3(drone, true);
    StartTimedEff(EEffName::Liu_Bei_Upgrade3, drone->GetPosition(), kUpgradeLife);
  } else if (g == 1 && s->UseUpgrade2) {
    const int n = Math::RoundToint(GetStat(A(Atk::Atk_DroneUp2), EOptionType::StartBase));
    if (c < n) return;
    // Takes off only the volleys this upgrade cost; any surplus counts toward grade 3. With n = 4
    // and c = 5, 1 remains.
    drone->SetValue(OEff_Drone::DRONE_VALUE_ATTACK_CNT, c - n);
    Set_Drone2(drone, true);
    StartTimedEff(EEffName::Liu_Bei_Upgrade2, drone->GetPosition(), kUpgradeLife);
  }
}

void OUnit_LiuBei::Check_PulseWaves(OEff_Drone* drone) {
  const SettingPtr s = Get_DroneSetting(drone);
  // Split twins are given no group, so they neither start these waves nor hold back the last one.
  const auto group = drone->GetValueAs<GroupPtr>(DRONE_VALUE_KEY_GROUP).value_or(nullptr);
  if (group == nullptr) return;
  if (s->UsePulseWave && group->PulseWave == 0) {
    // Marked before the wave starts, so whatever the wave sets off finds it already spent.
    group->PulseWave = 1;
    Play_PulseWave(drone);
    if (!drone->IsPlay) return;
  }
  if (s->UsePulseWaveEnd && group->PulseWaveEnd == 0) {
    // The launch's last volley: no drone of it has shots left.
    const bool left = std::any_of(Drones.begin(), Drones.end(), [&group](const OEff_Drone* d) {
      const auto g = d->GetValueAs<GroupPtr>(DRONE_VALUE_KEY_GROUP).value_or(nullptr);
      return g == group && d->GetAttackCnt() > 0;
    });
    if (!left) {
      group->PulseWaveEnd = 1;
      Play_PulseWave(drone);
    }
  }
}

void OUnit_LiuBei::StartAtk_Unit_CaoCao(OEff_Drone* drone) {
  const SettingPtr s = Get_DroneSetting(drone);
  if (!s->UseCaoCao || !drone->IsPlay) return;
  if (GetTeamUnit(static_cast<int>(EUnitName::Cao_Cao)) == nullptr) return;
  const float per = drone->GetValueAs<float>(OEff_Drone::DRONE_VALUE_ATK_PER).value_or(0.0f);
  // The volley's damage is worked out before this runs: with a bonus of 0.1 the volleys get +0,
  // +0.1, +0.2 and so on over the launch's percentage.
  drone->SetValue(OEff_Drone::DRONE_VALUE_ATK_PER, per + GetStat(A(Atk::Unit_CaoCao), EOptionType::StartBase));
  NoteTeamUp(A(Atk::Unit_CaoCao));
}

void OUnit_LiuBei::StartAtk_Unit_XiahouDun(OEff_Drone* drone) {
  const SettingPtr s = Get_DroneSetting(drone);
  const int a = A(Atk::Unit_XiahouDun);
  if (!s->UseXiahouDun || !drone->IsPlay) return;
  // The roll comes before the team lookup, so it is made even when that hero is absent.
  if (!GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "xiahoudun")) return;
  if (auto* x = dynamic_cast<OUnit_XiahouDun*>(GetTeamUnit(static_cast<int>(EUnitName::Xiahou_Dun)))) {
    x->Pley_Electric(drone->GetPosition(), 1, -1.0f, -1.0f, -1.0f);
    NoteTeamUp(a);
  }
}

// --- split -------------------------------------------------------------------------------------

void OUnit_LiuBei::Check_Split(OEff_Drone* drone, OEnemy* target) {
  if (drone == nullptr || target == nullptr || !target->IsDie()) return;
  const SettingPtr s = Get_DroneSetting(drone);
  if (!s->UseSplit || drone->GetValueAs<int>(OEff_Drone::DRONE_VALUE_SPLIT_CNT).value_or(0) != 0) return;
  // The count is 0 while a drone may still split, 1 once it has and -1 for a twin. It is set
  // before loading, so a failed load uses up the split too.
  drone->SetValue(OEff_Drone::DRONE_VALUE_SPLIT_CNT, 1);
  OEff_Drone* twin = LoadDrone();
  if (twin == nullptr) return;
  const engine::Ref<OUnit_LiuBei> self(this);
  twin->SetIdleDelay(0.0f);
  twin->SetIntervalTime(drone->GetInterval());
  twin->SetMoveDis(drone->GetMoveDis());
  // The twin gets the parent's full number of attacks, not what the parent has left.
  twin->SetAttackCnt(drone->GetMaxAttackCnt());
  twin->SetValue(OEff_Drone::DRONE_VALUE_ATTACK_CNT, 0);
  twin->SetValue(OEff_Drone::DRONE_VALUE_SPLIT_CNT, -1);
  twin->SetValue(OEff_Drone::DRONE_VALUE_ATK_PER, 0.0f);
  twin->SetValue(DRONE_VALUE_KEY_SETTING, std::make_shared<DroneSetting>(s->GetSplitSetting()));
  SetDroneGrade(twin, s->SplitGrade, false);
  HookDrone(twin);
  // The twin starts where the enemy fell. No target is set on it here; it has the search hook for
  // that.
  const engine::Vec3 at = target->GetPosition();
  twin->SetPosition(at);
  twin->SetEndPos(at);
  if (engine::Object* to = twin->GetObject()) {
    if (const engine::Object* from = drone->GetObject()) {
      to->SetLocalScale(from->LocalScale());
      to->SetRotation(from->Rotation());
    }
  }
  Drones.push_back(twin);
  twin->SetEndCB([self](BattleObjBase* ended) {
    if (OUnit_LiuBei* u = self.Get()) u->OnDroneEnd(static_cast<OEff_Drone*>(ended->AsEff()));
  });
  twin->OnPlay();
}

// --- hits --------------------------------------------------------------------------------------

void OUnit_LiuBei::OnTrigger_Main(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  eff->SetPassTarget(enemy, 0.0f);
  const bool cri = eff->GetValueAs<bool>(DRONEATK_VALUE_KEY_CRI).value_or(false);
  const float dmg = eff->GetValueAs<float>(DRONEATK_VALUE_KEY_DMG).value_or(0.0f);
  OEff_Drone* drone = eff->GetValueAs<OEff_Drone*>(OEff_Drone::DRONEATK_VALUE_MYDRONE).value_or(nullptr);
  if (HitEnemy(enemy, eff, A(Atk::DroneAtk), dmg, cri, true)) {
    if (const StatMng_Player* stat = Stat()) {
      const auto& chips = stat->ChipOps.Effects;
      // This wave does not look at the launch group, so it neither needs nor spends the
      // once-per-launch waves.
      if (drone != nullptr && chips.UNIT_LIUBEI_USE_PULSEWAVE_PROB.Roll(Rand())) Play_PulseWave(drone);
      // The wave may have ended the drone: its shots then carry none.
      drone = eff->GetValueAs<OEff_Drone*>(OEff_Drone::DRONEATK_VALUE_MYDRONE).value_or(nullptr);
      // Set_Drone2 leaves the volley count alone, so volleys already fired count toward grade 3.
      if (drone != nullptr && GradeOfDrone(drone) == 1 && chips.UNIT_LIUBEI_MAIN_PROB_UPGRADE_1.Roll(Rand()))
        Set_Drone2(drone, true);
      Check_Split(drone, enemy);
      chips.UNIT_LIUBEI_USE_BUFF_RECOVERYDOWN.Apply(enemy, this);
    } else {
      Check_Split(drone, enemy);
    }
  }
  // Reached whether or not HitEnemy returned true. The hit's consequences may have ended the shot,
  // hence the test.
  if (eff->IsPlay) eff->CheckPiercing();
}

void OUnit_LiuBei::Play_PulseWave(OEff_Drone* drone) {
  OMap* map = Map();
  if (map == nullptr || drone == nullptr) return;
  const SettingPtr s = Get_DroneSetting(drone);
  const engine::Vec3 pos = drone->GetPosition();
  const float rot = Heading(drone);
  bool cri = false;
  // Worked out against the drone's target, then dealt to each living enemy the wave strikes, so
  // one critical roll holds for the whole wave.
  const float dmg = GetDamage_PulseWave(drone->GetTarget(), s->PulseWaveAtkPer, cri);
  const int a = A(Atk::PulseWave);
  OEff* eff = map->Load_Eff(EEffName::Liu_Bei_PulseWave, GetElement(), GetUnitIdx());
  auto* wave = dynamic_cast<OEff_Liu_Bei_PulseWave*>(eff);
  if (wave == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  const engine::Ref<OUnit_LiuBei> self(this);
  wave->SetSpeed(GetSpeed(a));
  wave->SetScaleSpeed(GetArea(a));
  wave->SetMoveDis(pos, GetMove_DIS(a));
  wave->SetValue(PULSEWAVE_VALUE_KEY_DMG, dmg);
  wave->SetValue(PULSEWAVE_VALUE_KEY_CRI, cri);
  // Taken from the setting, where a twin's entry is null, so a twin's wave slows nobody.
  wave->SetValue(PULSEWAVE_VALUE_KEY_SLOW, s->PulseWaveSlow);
  wave->SetTriggerCB([self](OEff* e, BattleObjBase* target) {
    if (OUnit_LiuBei* u = self.Get()) u->OnTrigger_PulseWave(e, target);
  });
  wave->SetMoveType_Angle(rot);
  wave->SetPosition(pos);
  wave->OnPlay();
}

float OUnit_LiuBei::GetDamage_PulseWave(OEnemy* target, float atkper, bool& IsCri) {
  return LaunchDamage(A(Atk::PulseWave), target, atkper, IsCri);
}

void OUnit_LiuBei::OnTrigger_PulseWave(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  eff->SetPassTarget(enemy, 0.0f);
  const bool cri = eff->GetValueAs<bool>(PULSEWAVE_VALUE_KEY_CRI).value_or(false);
  const float dmg = eff->GetValueAs<float>(PULSEWAVE_VALUE_KEY_DMG).value_or(0.0f);
  HitEnemy(enemy, eff, A(Atk::PulseWave), dmg, cri, true);
  // Runs whatever HitEnemy returned; the living check inside leaves out an enemy this hit has
  // killed.
  Check_Slow_PulseWave(eff, enemy);
}

void OUnit_LiuBei::Check_Slow_PulseWave(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const TBuffInfoData* slow = eff->GetValueAs<const TBuffInfoData*>(PULSEWAVE_VALUE_KEY_SLOW).value_or(nullptr);
  if (slow == nullptr) return;
  const int a = A(Atk::PulseWave);
  // The buff itself dates from launch, while its chance, time and strength are read from the stats
  // at the hit.
  enemy->SetBuff(slow, this, {}, GetStat(a, EOptionType::Slow_Prob), GetStat(a, EOptionType::Slow_Time_Per),
                 GetStat(a, EOptionType::Slow_Time), 0.0f, 0.0f, 0.0f, GetStat(a, EOptionType::Slow_Per),
                 GetStat(a, EOptionType::Slow));
}

// --- end of a drone ----------------------------------------------------------------------------

void OUnit_LiuBei::OnDroneEnd(OEff_Drone* drone) {
  if (drone == nullptr) return;
  // An ended drone may add 1 to later launches, up to this attack's end value: with 3, a fourth
  // success leaves the bonus at 3.
  const int r = A(Atk::Return_Drone_Add);
  // A twin's -1 fails this test and earns no bonus; a drone that has split holds 1 and still
  // rolls.
  if (drone->GetValueAs<int>(OEff_Drone::DRONE_VALUE_SPLIT_CNT).value_or(0) >= 0 && IsUseSubAtk(r) &&
      GameValue::CheckProb_Log(Rand(), GetStart(r), 100, false, r, "LiuBei"))
    Return_Drone_AddCnt = std::min(Return_Drone_AddCnt + 1, Math::RoundToint(GetEnd(r)));
  // The list holds raw pointers that target searches and wave checks follow, so the ended drone
  // has to leave it here.
  Drones.erase(std::remove(Drones.begin(), Drones.end(), drone), Drones.end());
  // Twins count as well: the cooldown is set when the last drone of either kind has ended, the
  // same moment Proc_Idle stops holding back the base.
  if (Drones.empty()) SetCoolTime(GetCoolTime(A(Atk::Main), true));
}
