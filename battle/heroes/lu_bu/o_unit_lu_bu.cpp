/*
 * Launches a halberd that circles the map's origin and drives the attacks that follow from it:
 * small bouncing blades, lingering clouds and team-up strikes. StartActiveAtk settles the stored
 * cool time cut and attack bonus, then StartAtk_Main sets up the halberd and hands it callbacks
 * that lead back into this class. An applied halberd hit runs through OnTrigger_Main, which
 * advances the hit and kill counters; CheckEveryNth turns most of these into an effect on every
 * n-th event. The counters live on the hero, so they are shared by his effects, while the
 * halberd's own hit count and re-hit interval are stored as values on the effect. Clouds share one
 * table of last hit times, which must drop an enemy when it ends.
 */
#include "battle/heroes/lu_bu/o_unit_lu_bu.h"

#include <algorithm>
#include <climits>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_dis_rot.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/heroes/dian_wei/o_unit_dian_wei.h"
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::LiveEnemy;
using hero_helpers::SetUniformScale;
using Atk = OUnit_LuBu::AtkName;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr float kRad2Deg = 57.29578f;
constexpr int kSndHitCommon = 113;
constexpr float kShockwaveLife = 1.0f;
/// Every enemy inside a cloud is offered to it this often; the shared re-hit interval decides.
constexpr float kCloudCheck = 0.1f;
/// The chip's area blow falls on every this-many-th halberd hit.
constexpr int kAreaBlowEvery = 20;

// The interval is stored on the effect at launch, so later stat changes do not alter effects
// already in play. An effect without the value gets 0, meaning no wait between hits.
float PassInterval(const OEff* eff) {
  return eff->GetValueAs<float>(OUnit_LuBu::VALUE_KEY_PASS_TARGET_INTERVAL).value_or(0.0f);
}
}  // namespace

// Counts first and tests after, so with n = 3 the calls 3, 6 and 9 return true. The stat is read
// on each call, and an n of 0 returns false while the count still rises; the test for 0 also keeps
// the modulo from dividing by zero.
bool OUnit_LuBu::CheckEveryNth(int& cnt, int atk) const {
  ++cnt;
  const int n = Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::StartBase));
  return n != 0 && cnt % n == 0;
}

// --- life cycle --------------------------------------------------------------------------------

void OUnit_LuBu::OnPlay() {
  EnemyDieInit();
  AtkUPInit();
  CoolTimeDownInit();
  ZhangFeiCheckInit();
  ZhaoYunCheckInit();
  CloudHitInit();
  OUnit::OnPlay();
}

// Callbacks are taken off the enemies before the base class tears the unit down.
void OUnit_LuBu::OnDestroy() {
  CloudHitInit();
  OUnit::OnDestroy();
}

// Enemies can outlive an entry's use, so their end callbacks are removed before the table that
// holds the ids is cleared. The enemy is reached through its Ref and not through the raw key,
// because the key may point to an object that is gone.
void OUnit_LuBu::CloudHitInit() {
  for (auto& [key, hit] : CloudHitTime) {
    (void)key;
    if (BattleObjBase* e = hit.Enemy.Get(); e != nullptr && hit.EndId != 0) e->RemoveEndCB(hit.EndId);
  }
  CloudHitTime.clear();
}

// --- attack start ------------------------------------------------------------------------------

void OUnit_LuBu::StartActiveAtk() {
  // The base start runs before the cut is applied, and the bonus is cleared before the new halberd
  // is launched. The cool time cut is not cleared here, so it applies to later attacks too,
  // whereas the attack bonus has to be earned again.
  OUnit::StartActiveAtk();
  if (!Utile_Class_Math::CheckFloatZero(CoolTimeDown.Time)) {
    const float acc = 1.0f + GetStat(A(Atk::Main), EOptionType::CoolTime_Acc_Per);
    // The cut never brings the cool time's full length below 0.1 / acc.
    float floor = 0.1f - acc * CoolTime.Max;
    if (floor > 0.0f) floor = 0.0f;
    // The cut is a negative time. With Max 5, acc 1.5 and a cut of -3, the floor is 0.1 - 7.5 =
    // -7.4, so -3 stands and -3 / 1.5 = -2 is added. A cut of -9 would be held at -7.4, which
    // leaves about 0.067, or 0.1 / 1.5.
    if (acc > 0.0f) CoolTime.Add(std::max(CoolTimeDown.Time, floor) / acc);
  }
  AtkUP.Cnt = 0;
  AtkUP.Per = 0.0f;
  StartAtk_Main();
}

OEff_DisRot* OUnit_LuBu::StartAtk_Main() {
  // The callbacks below hold this Ref instead of a raw pointer, so a halberd that outlasts the
  // hero finds null and does nothing.
  const engine::Ref<OUnit_LuBu> self(this);
  OMap* map = Map();
  StatMng_Player* stat = Stat();
  if (map == nullptr || stat == nullptr) return nullptr;
  const int m = A(Atk::Main);
  const float casting = GetCastingTime(m);
  const float interval = GetInterval(m);
  const float range = GetAtk_DIS(m, true);
  const float area = GetArea(m);
  const float speed = GetSpeed(m);

  OEff* eff = map->Load_Eff(EEffName::Lu_Bu_Atk, GetElement(), GetUnitIdx());
  auto* halberd = dynamic_cast<OEff_DisRot*>(eff);
  if (halberd == nullptr) {
    // An effect of another type cannot be steered as a halberd, so it is removed instead of being
    // left loaded on the map.
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  const engine::Vec3 centre{};
  halberd->SetStartPos(centre);
  halberd->SetDis(range);
  // Turns travel speed along the circle into degrees per second: speed 10 at range 5 is 2 radians,
  // about 114.6 degrees. A range of 0 gives no rotation and avoids the division.
  const float degPerSec = range > 0.0f ? speed / range * kRad2Deg : 0.0f;
  const int dir = Utile_Class_Math::Get_RandomStatic(Rand(), 0, 2);
  halberd->SetSpeed(dir == 0 ? -degPerSec : degPerSec);
  halberd->StartAngle(Utile_Class_Math::GetAngle_Z(centre, GetAtkPosition()));
  halberd->SetRotMoveTime(casting);
  halberd->SetValue(VALUE_KEY_PASS_TARGET_INTERVAL, interval);
  halberd->SetValue(VALUE_KEY_HITCNT, 0);

  const int up = A(Atk::StatUp);
  const int unit = GetUnitIdx();
  // Both branches write all three settings, so the halberd never depends on values it held before
  // this launch. The same holds for the stop, interval and tail times below, where 0 stands for a
  // card that is not in use.
  if (IsUseSubAtk(up)) {
    halberd->SetStatUPTime(GetStart(up));
    halberd->SetUPSpeed(stat->GetUnitStat(unit, up, EOptionType::Speed_Per), stat->GetUnitStat(unit, up, EOptionType::Speed));
    halberd->SetUPAtk(GetStat(up, EOptionType::Area_Atk_Per), GetStat(up, EOptionType::Area_Atk));
  } else {
    halberd->SetStatUPTime(0.0f);
    halberd->SetUPSpeed(0.0f, 0.0f);
    halberd->SetUPAtk(0.0f, 0.0f);
  }

  halberd->SetUseRotCnt(true);
  halberd->SetStopTime(IsUseSubAtk(A(Atk::StopRot)) ? GetCoolTime(A(Atk::StopRot), false) : 0.0f);
  halberd->SetIntervalTime(IsUseSubAtk(A(Atk::Small_Interval)) ? GetInterval(A(Atk::Small_Interval)) : 0.0f);
  SetUniformScale(halberd, area);
  halberd->SetIntervalCB([self](OEff_DisRot* h) {
    if (OUnit_LuBu* l = self.Get()) l->Main_IntervalCB(h);
  });
  halberd->SetTriggerCB([self](OEff* h, BattleObjBase* t) {
    if (OUnit_LuBu* l = self.Get()) l->OnTrigger_Main(h, t);
  });

  // The chip that splits the halberd at half its circling time into a twin turning the other way.
  if (stat->ChipOps.Effects.m_UNIT_LUBU_USE_ATK_MAIN_CASTING_RATIO_SPLIT.Use) {
    halberd->SetTimeCall(casting * 0.5f, [](OEff* h) {
      if (auto* d = dynamic_cast<OEff_DisRot*>(h)) d->Split();
    });
  }

  if (IsUseSubAtk(A(Atk::Cloud))) {
    halberd->SetTailTime(GetInterval(A(Atk::Cloud)), [self](OEff* h, engine::Vec3 pos, float over) {
      if (OUnit_LuBu* l = self.Get()) l->Create_Cloud(h, pos, over);
    });
  } else {
    halberd->SetTailTime(0.0f, nullptr);
  }
  halberd->OnPlay();
  return halberd;
}

// Blades come only while the halberd is in its Rot state. They start from where it is at that
// moment, and StartAtk_Small refuses any position inside the bunker.
void OUnit_LuBu::Main_IntervalCB(OEff_DisRot* halberd) {
  if (halberd == nullptr || halberd->GetState() != OEff_DisRot::EState::Rot) return;
  const int s = A(Atk::Small_Interval);
  if (!IsUseSubAtk(s)) return;
  const int n = GetCnt(s);
  for (int i = 0; i < n; ++i) StartAtk_Small(halberd->GetPosition(), false);
}

// --- halberd hits ------------------------------------------------------------------------------

float OUnit_LuBu::GetDamage_Main(OEff_DisRot* halberd, OEnemy* enemy, bool isCri) {
  float per = AtkUP.Per;
  if (const StatMng_Player* stat = Stat(); stat != nullptr && halberd != nullptr) {
    const ChipPair& rot = stat->ChipOps.Effects.UNIT_LUBU_MAIN_ATK_PER_UP_ROT_STATE;
    // The turn bonus grows by A per counted turn up to B, on top of the earned bonus. With A 0.05
    // and B 0.3, four turns give 0.2 and eight turns give 0.3 instead of 0.4.
    if (rot.Use) per += std::min(rot.A * static_cast<float>(halberd->GetRotCnt()), rot.B);
  }
  DmgData d;
  SetAreaDmgData(A(Atk::Main), enemy, d, isCri, false);
  d.per += per;
  return static_cast<float>(d.Calc());
}

void OUnit_LuBu::OnTrigger_Main(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  auto* halberd = dynamic_cast<OEff_DisRot*>(eff);
  if (enemy == nullptr || halberd == nullptr) return;
  // The pass mark is set before the hit is tried, so the interval runs even when HitEnemy reports
  // no hit. In that case nothing below runs and no counter moves.
  halberd->SetPassTarget(enemy, PassInterval(halberd));
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  const float dmg = GetDamage_Main(halberd, enemy, isCri);
  if (!HitEnemy(enemy, halberd, A(Atk::Main), dmg, isCri, true)) return;
  if (BattleHost* host = BATTLEHOST()) host->PlayEffSound(kSndHitCommon);
  const int hits = halberd->GetValueAs<int>(VALUE_KEY_HITCNT).value_or(0) + 1;
  // The new count must be stored before Check_Area_Atk_HitCnt, which reads it back from the
  // halberd.
  halberd->SetValue(VALUE_KEY_HITCNT, hits);
  Check_Area_Atk_HitCnt(halberd);
  halberd->Check_Hit(enemy);
  StartAtk_Unit_ZhaoYun(halberd);
  StartAtk_Unit_ZhangFei(halberd);
  // Nothing else calls the Dian Wei team-up: the halberd's applied hit sets his fire.
  StartAtk_Unit_DianWei(enemy);
  // The kill checks read IsDie, so they must follow the damage. The attack bonus comes last and
  // counts applied hits, not kills; the hit that completes a count was already calculated without
  // the new step.
  Check_Small_EnemyDie(halberd, enemy);
  Check_CoolTimeDown(enemy);
  Check_AtkUPDown(enemy);
}

void OUnit_LuBu::Check_Area_Atk_HitCnt(OEff_DisRot* halberd) {
  const StatMng_Player* stat = Stat();
  OMap* map = Map();
  if (stat == nullptr || map == nullptr) return;
  const ChipPer& blow = stat->ChipOps.Effects.UNIT_LUBU_USE_AREA_ATK_MAIN_HIT_CNT;
  if (!blow.Use) return;
  const int h = halberd->GetValueAs<int>(VALUE_KEY_HITCNT).value_or(0);
  // Strikes on hits 20, 40, 60 and so on. Without the test for 0, a halberd with no count would
  // pass the modulo test.
  if (h == 0 || h % kAreaBlowEvery != 0) return;
  // Damage is the main attack's power times the chip's share, with no critical. The blows go
  // straight to HitEnemy and not through OnTrigger_Main, so they do not raise the hit count and
  // cannot set off another area blow.
  const float dmg = stat->GetPower(GetUnitIdx(), A(Atk::Main)) * blow.Per;
  for (OEnemy* e : map->GetPlayEnemys(GetArea(A(Atk::Unit_ZhaoYun)), true, true)) HitEnemy(e, halberd, -1, dmg, false, true);
}

void OUnit_LuBu::StartAtk_Unit_ZhaoYun(OEff_DisRot* halberd) {
  const int a = A(Atk::Unit_ZhaoYun);
  if (!IsUseSubAtk(a)) return;
  // The count rises whether or not Zhao Yun stands.
  if (!CheckEveryNth(ZhaoYun.Cnt, a)) return;
  OMap* map = Map();
  const StatMng_Player* stat = Stat();
  if (map == nullptr || stat == nullptr || GetTeamUnit(static_cast<int>(EUnitName::Zhao_Yun)) == nullptr) return;
  // The stop radius starts from half the halberd's largest body size, with the card's percentage
  // and flat area bonuses applied.
  const float radius = static_cast<float>(GameValue::Calc_Stat(halberd->GetMaxBodySize() * 0.5f,
                                                               GetStat(a, EOptionType::Area_Per), GetStat(a, EOptionType::Area)));
  const engine::Vec3 pos = halberd->GetPosition();
  StartShockwaveEff(pos, radius);
  NoteTeamUp(a);
  const TBuffInfoData* rec = stat->GetBuff(GetUnitIdx(), a, EBuffType::Stop);
  // The wave is shown and the team-up noted even when there is no stop record; only the stopping
  // of enemies depends on it.
  if (rec == nullptr) return;
  for (OEnemy* e : map->GetPlayEnemys(pos, radius, true, true)) {
    e->SetBuff(rec, this, {}, GetStat(a, EOptionType::Stop_Prob), GetStat(a, EOptionType::Stop_Time_Per),
               GetStat(a, EOptionType::Stop_Time));
  }
}

void OUnit_LuBu::StartShockwaveEff(engine::Vec3 pos, float size) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Lu_Bu_Shockwave, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff))
    timer->SetTime(kShockwaveLife);
  else
    eff->SetCastingTime(kShockwaveLife);
  eff->SetPosition(pos);
  // The wave's picture is one unit across: it spans the stop radius on each side.
  SetUniformScale(eff, size * 2.0f);
  // The wave is only a picture: the caller stops the enemies itself, so no trigger callback may be
  // left on the effect.
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

void OUnit_LuBu::StartAtk_Unit_ZhangFei(OEff_DisRot* halberd) {
  const int a = A(Atk::Unit_ZhangFei);
  if (!IsUseSubAtk(a)) return;
  // Two hits of one halberd in the same frame count once.
  const float now = BattleRuntime();
  if (const std::optional<float> last = halberd->GetValueAs<float>(VALUE_KEY_ZHANGFEI_CNT_TIME);
      last && Utile_Class_Math::CheckFloatValue(*last, now))
    return;
  // The time is stamped before the n-th test, so hits that do not complete the count are also
  // limited to one per frame. The stamp belongs to the halberd but the count to the hero, so two
  // halberds hitting in one frame count twice.
  halberd->SetValue(VALUE_KEY_ZHANGFEI_CNT_TIME, now);
  if (!CheckEveryNth(ZhangFei.Cnt, a)) return;
  if (auto* zhang = dynamic_cast<OUnit_ZhangFei*>(GetTeamUnit(static_cast<int>(EUnitName::Zhang_Fei)))) {
    zhang->StartAtk_Sub_Pirecing(halberd->GetPosition(), hero_helpers::Heading(halberd), GetSize(a), GetCnt(a), false);
    NoteTeamUp(a);
  }
}

void OUnit_LuBu::StartAtk_Unit_DianWei(OEnemy* enemy) {
  const int a = A(Atk::Unit_DianWei);
  if (enemy == nullptr || !IsUseSubAtk(a)) return;
  auto* dianwei = dynamic_cast<OUnit_DianWei*>(GetTeamUnit(static_cast<int>(EUnitName::Dian_Wei)));
  const StatMng_Player* stat = Stat();
  if (dianwei == nullptr || stat == nullptr) return;
  dianwei->Start_Main_Explosion_Fire(enemy, stat->GetBuff(GetUnitIdx(), a, EBuffType::Fire));
  NoteTeamUp(a);
}

// Both halberd and small blade hits come here and share one counter, so a kill by a small blade
// can release more blades. Cloud kills do not count.
void OUnit_LuBu::Check_Small_EnemyDie(OEff* eff, OEnemy* enemy) {
  const int a = A(Atk::Small_EnemyDie);
  if (eff == nullptr || enemy == nullptr || !enemy->IsDie() || !IsUseSubAtk(a)) return;
  if (!CheckEveryNth(EnemyDie.Cnt, a)) return;
  const engine::Vec3 pos = eff->GetPosition();
  const int n = GetCnt(a);
  for (int i = 0; i < n; ++i) StartAtk_Small(pos, false);
}

void OUnit_LuBu::Check_CoolTimeDown(OEnemy* enemy) {
  const int a = A(Atk::CoolTimeDown);
  if (enemy == nullptr || !enemy->IsDie() || !IsUseSubAtk(a)) return;
  if (!CheckEveryNth(CoolTimeDown.Cnt, a)) return;
  // Both stats are meant as negative times, so max holds the sum at the limit. With a step of -0.5
  // and a limit of -2, the fourth completed count reaches -2 and later ones change nothing. The
  // cut takes effect at the next StartActiveAtk.
  CoolTimeDown.Time = std::max(CoolTimeDown.Time + GetStat(a, EOptionType::CoolTimeBase), GetStat(a, EOptionType::EndBase));
}

void OUnit_LuBu::Check_AtkUPDown(OEnemy* enemy) {
  const int a = A(Atk::AtkUP);
  const StatMng_Player* stat = Stat();
  if (enemy == nullptr || stat == nullptr || !IsUseSubAtk(a)) return;
  if (!CheckEveryNth(AtkUP.Cnt, a)) return;
  const int unit = GetUnitIdx();
  AtkUP.Per = std::min(AtkUP.Per + stat->GetUnitStat(unit, a, EOptionType::Area_Atk_Per),
                       stat->GetUnitStat(unit, a, EOptionType::EndBase));
}

// --- small blades ------------------------------------------------------------------------------

bool OUnit_LuBu::IsInBunker(engine::Vec3 pos) const {
  const BattleObjBase* bunker = BunkerObj();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return false;
  const BattleCollider* c = bunker->GetCollider();
  if (c == nullptr || !c->IsShapeEnabled()) return false;
  // A distance of 0 or less means the point touches or lies inside the bunker's shape. If there is
  // no collider, the shape is disabled or no distance is found, the point counts as outside.
  const std::optional<float> d = map->Shapes().Distance(c->Shape(), engine::physics::Vec2{pos.x, pos.y});
  return d.has_value() && *d <= 0.0f;
}

OEff* OUnit_LuBu::StartAtk_Small(engine::Vec3 pos, bool noDis) {
  const engine::Ref<OUnit_LuBu> self(this);
  OMap* map = Map();
  const StatMng_Player* stat = Stat();
  if (map == nullptr || stat == nullptr || IsInBunker(pos)) return nullptr;
  const int s = A(Atk::Small);
  const int unit = GetUnitIdx();
  // A blade's life is based on the main attack's casting time, adjusted by the small attack's own
  // bonuses, so lengthening the main attack lengthens the blades too.
  const float life = static_cast<float>(GameValue::Calc_Stat(GetCastingTime(A(Atk::Main)),
                                                             stat->GetUnitStat(unit, s, EOptionType::Casting_Per),
                                                             stat->GetUnitStat(unit, s, EOptionType::Casting)));
  OEff* eff = map->Load_Eff(EEffName::Lu_Bu_Atk_Move, GetElement(), unit);
  auto* blade = dynamic_cast<OEff_Move*>(eff);
  if (blade == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  blade->SetPosition(pos);
  // The bounce limit is practically out of reach, so the blade's casting time bounds its life.
  blade->SetReflection(INT_MAX);
  blade->SetMoveType_Angle(Utile_Class_Math::Get_RandomStatic(Rand(), 0.0f, 360.0f));
  blade->SetValue(VALUE_KEY_PASS_TARGET_INTERVAL, GetInterval(s));
  blade->SetSpeed(GetSpeed(s));
  blade->SetCastingTime(life);
  SetUniformScale(blade, GetArea(s));
  blade->SetTriggerCB([self](OEff* b, BattleObjBase* t) {
    if (OUnit_LuBu* l = self.Get()) l->OnTrigger_Small(b, t);
  });
  // The key is stored only when noDis is true, because OnTrigger_Small tests whether it exists and
  // not what it holds; storing false would have the same effect as true.
  if (noDis) blade->SetValue(UNIT_VALUE_KEY_BORROW_ATK, true);
  blade->OnPlay();
  return blade;
}

void OUnit_LuBu::OnTrigger_Small(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  eff->SetPassTarget(enemy, PassInterval(eff));
  const int s = A(Atk::Small);
  const bool isCri = CheckCri(enemy, s);
  DmgData d;
  SetAreaDmgData(s, enemy, d, isCri, eff->HasValue(UNIT_VALUE_KEY_BORROW_ATK));
  if (!HitEnemy(enemy, eff, s, static_cast<float>(d.Calc()), isCri, true)) return;
  Check_Small_EnemyDie(eff, enemy);
  Check_CoolTimeDown(enemy);
}

// --- clouds ------------------------------------------------------------------------------------

void OUnit_LuBu::Create_Cloud(OEff* halberd, engine::Vec3 pos, float overshoot) {
  (void)halberd;
  const engine::Ref<OUnit_LuBu> self(this);
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Lu_Bu_Cloud, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  // The cloud card's cool time stat serves as the cloud's life, while size and re-hit interval
  // come from the main attack.
  const float life = GetCoolTime(A(Atk::Cloud), false);
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff))
    timer->SetTime(life);
  else
    eff->SetCastingTime(life);
  eff->SetValue(VALUE_KEY_PASS_TARGET_INTERVAL, GetInterval(A(Atk::Main)));
  eff->SetPosition(pos);
  SetUniformScale(eff, GetArea(A(Atk::Main)));
  eff->SetIntervalTime(kCloudCheck);
  eff->SetTriggerCB([self](OEff* c, BattleObjBase* t) {
    if (OUnit_LuBu* l = self.Get()) l->OnTrigger_Cloud(c, t);
  });
  eff->OnPlay();
  // Runs the cloud forward by the time left over since its drop was due, so its life does not
  // depend on the frame rate. OnPlay may already have ended it, hence the IsPlay test.
  if (overshoot > 0.0f && eff->IsPlay) eff->OnUpdate(overshoot, BattleRuntime());
}

void OUnit_LuBu::OnTrigger_Cloud(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const float now = BattleRuntime();
  // One interval for all clouds: an enemy inside several is struck once per interval.
  auto it = CloudHitTime.find(enemy);
  if (it != CloudHitTime.end()) {
    // With an interval of 0.25 and a hit at 10.0, offers at 10.1 and 10.2 are ignored and one at
    // 10.3 strikes. The time is renewed before the damage, whatever HitEnemy returns.
    if (now - it->second.Time < PassInterval(eff)) return;
    it->second.Time = now;
  } else {
    const engine::Ref<OUnit_LuBu> self(this);
    CloudHit hit;
    hit.Time = now;
    hit.Enemy = engine::Ref<BattleObjBase>(enemy);
    // The end callback and the entry must both be in place before HitEnemy below, since that hit
    // may kill the enemy and lead to Cloud_EnemyDie. For the same reason the iterator is not used
    // after the hit.
    hit.EndId = enemy->SetEndCB([self](BattleObjBase* e) {
      if (OUnit_LuBu* l = self.Get()) l->Cloud_EnemyDie(e);
    });
    CloudHitTime.emplace(enemy, hit);
  }
  const int c = A(Atk::Cloud);
  const bool isCri = CheckCri(enemy, c);
  DmgData d;
  SetAreaDmgData(c, enemy, d, isCri, false);
  HitEnemy(enemy, eff, c, static_cast<float>(d.Calc()), isCri, true);
}

// Dropping the entry keeps an enemy that later appears at the same address from inheriting an old
// hit time. The callback id is read from the entry, so it must be used before the erase.
void OUnit_LuBu::Cloud_EnemyDie(BattleObjBase* enemy) {
  auto it = CloudHitTime.find(enemy);
  if (it == CloudHitTime.end()) return;
  enemy->RemoveEndCB(it->second.EndId);
  CloudHitTime.erase(it);
}
