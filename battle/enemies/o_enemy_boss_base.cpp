/*
 * Runs a boss's entry and watches its health for line crossings. OnPlay fixes the start and stand
 * heights and arms the timers; StartIdleProc waits out the delay, then StartProc moves and
 * stretches the boss along two curves until it goes idle. The StartAnim record carries heights,
 * scale, timers and the current effect between these steps, so init has to run before them.
 * DamageHP separately compares health with the HP lines, using flags OnPlay clears.
 */
#include "battle/enemies/o_enemy_boss_base.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/enemy_context.h"
#include "battle/values/stat_mng_enemy.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;
using M = Utile_Class_Math;

// =============================================================================================
// Start animation record
// =============================================================================================

void OEnemy_BossBase::StartAnimData::init(OEnemy_BossBase& owner, float scale, float sy, float ey) {
  Size = scale;
  PosY[0] = sy;
  PosY[1] = ey;
  CheckTime.Init(PlayTime);
  DelayTime.Init(PlayDelayTime);
  enemy_context::RemoveEff(owner, StartEff);
  StartEff.Reset();
  IsLanding = false;
}

bool OEnemy_BossBase::StartAnimData::FromJson(const nlohmann::json& j, StartAnimData& out, std::string& error) {
  if (!j.is_object()) {
    error = "StartAnim must be an object";
    return false;
  }
  // Parsing fills a local record, so a failure leaves out untouched; success replaces the whole of
  // it, runtime fields included. Missing keys keep their defaults, while a key of the wrong type
  // ends as an error.
  StartAnimData d;
  try {
    d.Use = j.value("Use", true);
    d.PlayDelayTime = j.value("PlayDelayTime", 0.0f);
    d.PlayTime = j.value("PlayTime", 0.0f);
    d.IdleTime = j.value("IdleTime", 0.0f);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("StartAnim: ") + e.what();
    return false;
  }
  if (j.contains("MoveY") && !engine::Curve::FromJson(j.at("MoveY"), d.MoveY, error)) return false;
  if (j.contains("ScaleH") && !engine::Curve::FromJson(j.at("ScaleH"), d.ScaleH, error)) return false;
  out = std::move(d);
  return true;
}

nlohmann::json OEnemy_BossBase::StartAnimData::ToJson() const {
  return {{"Use", Use},
          {"MoveY", MoveY.ToJson()},
          {"ScaleH", ScaleH.ToJson()},
          {"PlayDelayTime", PlayDelayTime},
          {"PlayTime", PlayTime},
          {"IdleTime", IdleTime}};
}

// =============================================================================================
// Life cycle
// =============================================================================================

void OEnemy_BossBase::SetData(const Args& args) {
  OEnemy_Spine::SetData(args);
  IntroTime = 0.0f;
}

void OEnemy_BossBase::OnPlay() {
  enemy_context::AddBossAtkSound(*this);
  const BattleObjBase* bunker = BunkerObj();
  // Half of both body sizes is added to the attack distance: with Atk_DIS 3, a boss of size 2 and
  // a bunker of size 4 the boss stands at 6, or at 4 without a bunker.
  const float standY = Atk_DIS + (GetMaxBodySize() + (bunker ? bunker->GetMaxBodySize() : 0.0f)) * 0.5f;
  const float startY = standY + enemy_context::CamAreaTop(*this);
  StartAnim.init(*this, GetObject()->LocalScale().x, startY, standY);
  if (StartAnim.Use && !M::CheckBelowZero(StartAnim.PlayTime)) {
    GetObject()->SetPosition({0.0f, startY, 0.0f});
    SetShadow(false);
  }
  HPLineInit();
  enemy_context::OpenBossWarning(*this);
  OEnemy_Spine::OnPlay();
}

void OEnemy_BossBase::Proc(float dt, float runtime) {
  IntroTime += dt;
  OEnemy_Spine::Proc(dt, runtime);
}

void OEnemy_BossBase::ApplyScale() {
  // With the entry in use the base scaling stays off even after landing, because Use is not
  // cleared here. The base could also pull a land boss down to the horizon in mid-drop.
  if (!StartAnim.Use) OEnemy_Spine::ApplyScale();
}

void OEnemy_BossBase::StateStart(EState state) {
  if (state == EState::StartIdle) Start_StartEff();
  State = state;
}

void OEnemy_BossBase::Start_StartEff() {
  if (!StartAnim.Use) return;
  enemy_context::RemoveEff(*this, StartAnim.StartEff);
  StartAnim.StartEff.Reset();
  const Vec3 pos = GetObject()->Position();
  StartAnim.StartEff = enemy_context::PlayEffAt(*this, EEffName::Boss_Start, GetElement(), {pos.x, StartAnim.PosY[1], pos.z},
                                                GetObject()->LocalScale());
}

void OEnemy_BossBase::StartIdleProc(float dt) {
  if (!StartAnim.Use) {
    StateChange(EState::Idle, 0.0f);
    return;
  }
  const float over = StartAnim.DelayTime.Update(-dt);
  if (M::CheckBelowZero(over)) return;
  StateChange(EState::Start, 0.0f);
}

void OEnemy_BossBase::StartProc(float dt) {
  const float over = StartAnim.CheckTime.Update(-dt);
  const float t = StartAnim.CheckTime.IsUse() ? StartAnim.CheckTime.GetAmount() : 1.0f;
  const float startY = StartAnim.PosY[0];
  const float standY = StartAnim.PosY[1];
  // With a start of 16, a stand of 6 and a curve value of 0.25, y is 10 * 0.25 + 6 = 8.5.
  const float y = (startY - standY) * StartAnim.MoveY.Evaluate(t) + standY;
  Vec3 pos = GetObject()->Position();
  GetObject()->SetPosition({pos.x, y, pos.z});
  GetObject()->SetLocalScale({StartAnim.Size, StartAnim.ScaleH.Evaluate(t) * StartAnim.Size, StartAnim.Size});
  // Called after position and scale are set, since the landing effect reads both from the object.
  Start_LandingEff(y);
  if (!M::CheckBelowZero(over)) {
    SetShadow(true);
    StateChange(EState::Idle, StartAnim.IdleTime);
  }
}

void OEnemy_BossBase::Start_LandingEff(float y) {
  // The first y at or below the stand height counts as touchdown, so a curve may land before the
  // timer ends; IsLanding blocks a repeat if it bounces.
  if (StartAnim.IsLanding || y > StartAnim.PosY[1]) return;
  enemy_context::RemoveEff(*this, StartAnim.StartEff);
  StartAnim.StartEff.Reset();
  StartAnim.IsLanding = true;
  const Vec3 pos = GetObject()->Position();
  PlayTimedEff(EEffName::Boss_Landing, GetElement(), 1.0f, {pos.x, StartAnim.PosY[1], pos.z}, GetObject()->LocalScale());
}

// =============================================================================================
// HP lines
// =============================================================================================

void OEnemy_BossBase::DamageHP(float damage, Vec3 hitpos, bool IsCri) {
  OEnemy_Spine::DamageHP(damage, hitpos, IsCri);
  Check_HPLine();
}

void OEnemy_BossBase::HPLineInit() {
  HPLinePass.clear();
  const StatMng_Enemy* s = Stat();
  if (s != nullptr) HPLinePass.assign(s->BOSSHPLINE.Lines.size(), false);
}

void OEnemy_BossBase::Check_HPLine() {
  const StatMng_Enemy* s = Stat();
  if (s == nullptr || !s->BOSSHPLINE.IsUse() || IsDie() || MaxHP <= 0.0f) return;
  const float ratio = HP / MaxHP;
  const std::size_t n = std::min(s->BOSSHPLINE.Lines.size(), HPLinePass.size());
  bool passed = false;
  float lowest = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float line = s->BOSSHPLINE.Lines[i];
    if (HPLinePass[i] || line < ratio) continue;
    HPLinePass[i] = true;
    if (!passed || line < lowest) lowest = line;
    passed = true;
  }
  if (passed) OnHPLine(lowest);
}

void OEnemy_BossBase::OnHPLine(float /*line*/) {}

// =============================================================================================
// Look-ups
// =============================================================================================

const TEnemyInfoData* OEnemy_BossBase::GetStageTEnemy(int pos) const {
  const std::vector<int>* roster = enemy_context::StageEnemys(*this);
  if (roster == nullptr || roster->empty()) return nullptr;
  // A negative pos falls back to the first entry too; if that entry is a boss, the result is null
  // without searching further.
  const std::size_t i = pos >= 0 && static_cast<std::size_t>(pos) < roster->size() ? static_cast<std::size_t>(pos) : 0;
  const TEnemyInfoData* rec = enemy_context::EnemyInfo(*this, (*roster)[i]);
  if (rec == nullptr || rec->Grade == EEnemyGrade::Boss) return nullptr;
  return rec;
}

float OEnemy_BossBase::IntroPPU() const {
  // A CamAreaRight of 3.6 gives 720 / 7.2 = 100; the floor of 0.01 keeps the divisor above zero.
  return 720.0f / std::max(2.0f * enemy_context::CamAreaRight(*this), 0.01f);
}

Vec3 OEnemy_BossBase::IntroStand() const { return {GetObject()->Position().x, StartAnim.PosY[1], 0.0f}; }
