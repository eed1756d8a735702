/*
 * Flies a drone through a chain of states: a short wait, a curved turn towards a target, a
 * straight approach, hovering while volleys are fired, and a turn and flight to an end point where
 * it is removed. OnPlay installs the step callback; RunStep picks the routine for State, and
 * SwitchTo carries unused frame time into the next state. CheckInterval times the volleys while
 * the drone hovers. Losing the target leads back to Search from the states that need one.
 * Subscriptions to the target and the shots carry the use serial and are dropped in SetData and
 * OnEnd.
 */
#include "battle/effects/o_eff_drone.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/o_enemy.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using Math = Utile_Class_Math;

constexpr float kIdleBase = 0.3f;
constexpr float kEndReach = 0.5f;
/// State changes that pass time on within one frame (a bounded chain).
constexpr int kMaxChanges = 8;

// -30 gives 330 and 370 gives 10. The clamp holds back rounding errors at the ends.
float Wrap360(float a) { return std::clamp(a - std::floor(a / 360.0f) * 360.0f, 0.0f, 360.0f); }

/// The wrapped difference a − b in (−180, 180].
float SignedDiff(float a, float b) {
  // For a = 10 and b = 350 the raw difference of -340 wraps to 20, so a turn takes the short way
  // round; swapped, the result is -20.
  const float d = Wrap360(a - b);
  return d > 180.0f ? d - 360.0f : d;
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, v.y, 0.0f}; }
}  // namespace

// --- records -----------------------------------------------------------------------------------

float OEff_Drone::RotData::GetWantAngle(engine::Vec3 to) const { return Math::GetAngle_Z(to); }

// A straight flight within this angle passes no farther than CheckDis from the point: CheckDis 1
// at distance 2 allows 30 degrees. The nearer the point, the wider the angle, and at kMinDis or
// less any heading will do.
float OEff_Drone::RotData::GetAllowDeg(float dist) const {
  if (dist <= kMinDis) return 180.0f;
  return std::asin(std::clamp(CheckDis / dist, 0.0f, 1.0f)) * Math::Rad2Deg;
}

float OEff_Drone::RotData::GetStepDeg(float speed, float dt) const {
  // The turn is limited by a rate and by a curvature: MaxRot 0.5 at speed 4 permits 2 radians,
  // about 115 degrees, a second, unless AngleSpeed is lower.
  const float m = std::min(AngleSpeed, MaxRot * speed * Math::Rad2Deg);
  return m > 0.0f ? m * dt : 0.0f;
}

bool OEff_Drone::RotData::Init(engine::Vec3 pos, engine::Vec3 targetPos, float curAngle) {
  Dir = 0.0f;
  RunTime = 0.0f;
  const float d = engine::Vec3::Distance(pos, targetPos);
  if (d <= kMinDis) return false;
  const float diff = SignedDiff(GetWantAngle(targetPos - pos), curAngle);
  if (std::fabs(diff) <= GetAllowDeg(d)) return false;
  Dir = diff >= 0.0f ? 1.0f : -1.0f;
  return true;
}

// Moves Bank towards its goal without overshooting: with BankAngle 40, BankSpeed 100 and steps of
// 0.1 s it goes 10, 20, 30, 40. A BankSpeed of zero or less jumps there at once.
float OEff_Drone::RotData::ProcBank(float delta, float wantDir) {
  const float goal = std::clamp(wantDir, -1.0f, 1.0f) * BankAngle;
  if (BankSpeed > 0.0f) {
    const float step = BankSpeed * delta;
    if (std::fabs(goal - Bank) <= step)
      Bank = goal;
    else
      Bank += goal > Bank ? step : -step;
  } else {
    Bank = goal;
  }
  return Bank;
}

bool OEff_Drone::GradeTrailData::FromJson(const nlohmann::json& j, GradeTrailData& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected {\"Color\", \"Width\", \"Time\", \"UseCore\", \"CoreColor\", \"CoreWidth\", \"CoreTime\"}";
    return false;
  }
  // Absent keys keep the defaults set here. A later failure returns with out partly filled, so its
  // content counts just when the result is true.
  out = {};
  auto number = [&](const char* key, float& v) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) {
      error = std::string(key) + " must be a number";
      return false;
    }
    v = it->get<float>();
    return true;
  };
  auto gradient = [&](const char* key, engine::render::Gradient& g) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!engine::render::Gradient::FromJson(*it, g, error)) {
      error = std::string(key) + ": " + error;
      return false;
    }
    return true;
  };
  if (!gradient("Color", out.Color) || !gradient("CoreColor", out.CoreColor)) return false;
  if (!number("Width", out.Width) || !number("Time", out.Time) || !number("CoreWidth", out.CoreWidth) ||
      !number("CoreTime", out.CoreTime))
    return false;
  if (auto it = j.find("UseCore"); it != j.end()) {
    if (!it->is_boolean()) {
      error = "UseCore must be true or false";
      return false;
    }
    out.UseCore = it->get<bool>();
  }
  return true;
}

nlohmann::json OEff_Drone::GradeTrailData::ToJson() const {
  return {{"Color", Color.ToJson()},         {"Width", Width},         {"Time", Time},        {"UseCore", UseCore},
          {"CoreColor", CoreColor.ToJson()}, {"CoreWidth", CoreWidth}, {"CoreTime", CoreTime}};
}

// --- life --------------------------------------------------------------------------------------

void OEff_Drone::SetData(const Args& args) {
  // The links of the previous use go before the new one is set up. The callbacks are cleared as
  // well, so an owner has to set them after SetData.
  ReleaseShots();
  ReleaseTarget();
  sData.Search.FuncCB = nullptr;
  sData.Search.FuncGetDronsCB = nullptr;
  sData.Atk.AttackCB = nullptr;
  OEff::SetData(args);
  sData.Idle.Init(kIdleBase);
  sData.Atk.AtkCnt = 0;
  sData.Move = MoveData{};
  sData.Rot.Dir = 0.0f;
  sData.Rot.RunTime = 0.0f;
  sData.Rot.ResetBank();
  sData.End.Pos = {};
  Angle = 0.0f;
  State = EState::Idle;
  ApplyBank();
}

void OEff_Drone::OnPlay() {
  // Switched off here and on again by the Idle state, so the trail is cleared and draws no line
  // from its last place.
  ActiveTrail(false);
  m_Changes = 0;
  StateChange(EState::Idle);
  OEff::OnPlay();
  SetProcCB([this](float d, float) {
    m_Changes = 0;
    RunStep(d);
  });
}

void OEff_Drone::OnEnd() {
  ReleaseShots();
  ActiveTrail(false);
  ReleaseTarget();
  OEff::OnEnd();
}

void OEff_Drone::SetIdleDelay(float time) {
  sData.Idle.Init(kIdleBase);
  // Now is set past the base: a delay of 0.2 makes the wait 0.5 s.
  sData.Idle.Now = kIdleBase + time;
}

// --- target and shots --------------------------------------------------------------------------

void OEff_Drone::SetTarget(OEnemy* enemy) {
  if (enemy == nullptr) return;
  ReleaseTarget();
  m_Target = engine::Ref<OEnemy>(enemy);
  const engine::Ref<OEff_Drone> self(this);
  const std::uint64_t serial = UseSerial();
  m_TargetEndId = enemy->SetEndCB([self, serial](BattleObjBase* ended) {
    OEff_Drone* d = self.Get();
    if (d == nullptr || d->UseSerial() != serial || d->m_Target.Get() != ended) return;
    d->m_TargetEndId = 0;  // the ending object drops its subscribers itself
    d->m_Target = engine::Ref<OEnemy>();
    if (!d->IsPlay) return;
    d->m_EndingTarget = ended;
    d->StateChange(EState::Search);
    d->m_EndingTarget = nullptr;
  });
}

void OEff_Drone::ReleaseTarget() {
  if (OEnemy* t = m_Target.Get(); t != nullptr && m_TargetEndId != 0) t->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
  m_Target = engine::Ref<OEnemy>();
}

bool OEff_Drone::TargetValid() const {
  const OEnemy* t = m_Target.Get();
  return t != nullptr && t->IsPlay && t->IsSearchTarget(false);
}

// AtkEffs and m_AtkEndIds run in parallel: the same index means the same shot, so additions and
// removals must touch both.
void OEff_Drone::AddAtk(OEff* shot) {
  if (shot == nullptr) return;
  const engine::Ref<OEff_Drone> self(this);
  const std::uint64_t serial = UseSerial();
  shot->SetValue(DRONEATK_VALUE_MYDRONE, this);
  AtkEffs.push_back(shot);
  m_AtkEndIds.emplace_back(engine::Ref<OEff>(shot), shot->SetEndCB([self, serial](BattleObjBase* ended) {
    OEff_Drone* d = self.Get();
    if (d == nullptr || d->UseSerial() != serial) return;
    for (std::size_t i = 0; i < d->AtkEffs.size(); ++i) {
      if (d->AtkEffs[i] != ended) continue;
      d->AtkEffs[i]->SetValue(DRONEATK_VALUE_MYDRONE, std::any{});
      d->AtkEffs.erase(d->AtkEffs.begin() + static_cast<std::ptrdiff_t>(i));
      d->m_AtkEndIds.erase(d->m_AtkEndIds.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }));
}

// Shots are not ended here; they lose their pointer to the drone and its callback, so one that
// outlives the drone does not reach back to it.
void OEff_Drone::ReleaseShots() {
  for (auto& [ref, id] : m_AtkEndIds) {
    if (OEff* shot = ref.Get()) {
      shot->RemoveEndCB(id);
      shot->SetValue(DRONEATK_VALUE_MYDRONE, std::any{});
    }
  }
  AtkEffs.clear();
  m_AtkEndIds.clear();
}

// --- trails and roll ---------------------------------------------------------------------------

void OEff_Drone::SetTrailGrade(int grade) {
  engine::render::TrailRenderer* main = Trail.Get();
  if (main == nullptr || GradeTrails.empty()) return;
  const int n = static_cast<int>(GradeTrails.size());
  // Grades start at 1 and are held to the table: with three entries, 0 gives the first and 5 the
  // last.
  const GradeTrailData& g = GradeTrails[static_cast<std::size_t>(std::clamp(grade - 1, 0, n - 1))];
  main->colorGradient = g.Color;
  main->widthMultiplier = g.Width;
  main->time = g.Time;
  UseTrailCore = g.UseCore;
  if (engine::render::TrailRenderer* core = TrailCore.Get()) {
    core->colorGradient = g.CoreColor;
    core->widthMultiplier = g.CoreWidth;
    core->time = g.CoreTime;
    const bool on = m_TrailOn && UseTrailCore;
    // Acting just on a real change lets a new grade in flight keep the core trail already drawn.
    if (on != m_CoreOn) {
      m_CoreOn = on;
      core->SetEnabled(on);
      core->Clear();
    }
  }
}

void OEff_Drone::ActiveTrail(bool on) {
  if (engine::render::TrailRenderer* main = Trail.Get(); main != nullptr && on != m_TrailOn) {
    main->SetEnabled(on);
    main->Clear();
  }
  m_TrailOn = on;
  const bool core = on && UseTrailCore;
  if (engine::render::TrailRenderer* c = TrailCore.Get(); c != nullptr && core != m_CoreOn) {
    c->SetEnabled(core);
    c->Clear();
  }
  m_CoreOn = core;
}

void OEff_Drone::ApplyBank() {
  // The roll about the picture's own y axis: a flat front end shows it as the picture's width
  // narrowing with the cosine; its z rotation stays as it is.
  engine::Object* o = BankTarget.Get();
  if (o == nullptr) return;
  engine::Vec3 s = o->LocalScale();
  // The base width is taken once, with zero meaning not yet taken. Reading it again later would
  // pick up the narrowed width and shrink the picture step by step. A roll of 60 degrees shows
  // half the base width.
  if (m_BankBaseScaleX == 0.0f) m_BankBaseScaleX = s.x != 0.0f ? s.x : 1.0f;
  s.x = m_BankBaseScaleX * std::cos(sData.Rot.Bank * Math::Deg2Rad);
  o->SetLocalScale(s);
}

void OEff_Drone::Face(float angle) {
  if (engine::Object* o = GetObject()) o->SetRotation(angle);
}

float OEff_Drone::Facing() const {
  const engine::Object* o = GetObject();
  return o != nullptr ? o->Rotation() : 0.0f;
}

// --- states ------------------------------------------------------------------------------------

bool OEff_Drone::EnterRot(engine::Vec3 point) {
  // Move, Atk and End turn the object through Face without updating Angle, so it is read back
  // before a turn starts.
  Angle = Facing();
  return sData.Rot.Init(Flat(GetPosition()), Flat(point), Angle);
}

// Entering a state may lead straight into another, so State can differ from the argument on
// return. Code after a call must not assume that the requested state holds.
void OEff_Drone::StateChange(EState state) {
  State = state;
  switch (state) {
    case EState::Idle:
      ActiveTrail(true);
      return;
    case EState::Search: {
      ReleaseTarget();
      OEnemy* found = sData.Search.FuncCB ? sData.Search.FuncCB(GetPosition()) : nullptr;
      // The enemy whose end sent us searching is never taken again inside its own notice.
      if (found != nullptr && found != m_EndingTarget) SetTarget(found);
      StateChange(m_Target.Get() == nullptr ? EState::EndRot : EState::MoveRot);
      return;
    }
    case EState::MoveRot:
      ActiveTrail(true);
      if (!TargetValid()) {
        StateChange(EState::Search);
        return;
      }
      if (!EnterRot(m_Target.Get()->GetPosition())) StateChange(EState::Move);
      return;
    case EState::Move:
      ActiveTrail(true);
      return;
    case EState::Atk:
      ActiveTrail(false);
      return;
    case EState::EndRot:
      // Once the target is let go, its end no longer pulls the drone back into a search.
      ReleaseTarget();
      ActiveTrail(true);
      if (!EnterRot(sData.End.Pos)) StateChange(EState::End);
      return;
    case EState::End:
      ActiveTrail(true);
      return;
  }
}

// Runs the new state with the time left over from the old one. Entry can end the effect, hence the
// serial test; beyond kMaxChanges the remaining time is dropped.
void OEff_Drone::SwitchTo(EState state, float pass) {
  const std::uint64_t serial = UseSerial();
  StateChange(state);
  if (!StillPlaying(serial) || !(pass > 0.0f) || ++m_Changes > kMaxChanges) return;
  RunStep(pass);
}

void OEff_Drone::RunStep(float delta) {
  switch (State) {
    case EState::Idle: Proc_Idle(delta); return;
    case EState::MoveRot: Proc_MoveRot(delta); return;
    case EState::Move: Proc_Move(delta); return;
    case EState::Atk: Proc_Atk(delta); return;
    case EState::EndRot: Proc_EndRot(delta); return;
    case EState::End: Proc_End(delta); return;
    case EState::Search: return;  // never rests here: it always chains on
  }
}

void OEff_Drone::Proc_Idle(float delta) {
  sData.Rot.ProcBank(delta, 0.0f);
  ApplyBank();
  const float over = sData.Idle.Update(-delta);
  if (sData.Idle.IsEnd()) SwitchTo(EState::MoveRot, over);
}

// Returns the time not used: all of delta when the turn is over or not needed, which sends the
// caller on to straight flight, and 0 when the step was spent turning. The drone moves along its
// heading while it turns, so the path is an arc.
float OEff_Drone::Play_Rot(float delta, engine::Vec3 point, float speed) {
  RotData& r = sData.Rot;
  if (!(delta > 0.0f) || r.Dir == 0.0f) return delta;
  r.RunTime += delta;
  if (r.IsOverTime()) {
    r.Dir = 0.0f;
    return delta;
  }
  const engine::Vec3 pos = Flat(GetPosition());
  point = Flat(point);
  const float d = engine::Vec3::Distance(pos, point);
  if (d <= RotData::kMinDis) {
    r.Dir = 0.0f;
    return delta;
  }
  const float diff = SignedDiff(r.GetWantAngle(point - pos), Angle);
  const float allow = r.GetAllowDeg(d);
  const float step = r.GetStepDeg(speed, delta);
  float turn = 0.0f;
  if (r.ForceMinTime && r.RunTime < r.MinTime) {
    turn = step;
  } else {
    if (std::fabs(diff) <= allow) {
      r.Dir = 0.0f;
      return delta;
    }
    const float sign = diff >= 0.0f ? 1.0f : -1.0f;
    // The side changes just when the point is less than 90 degrees off; near 180 the sign can flip
    // between steps and would make the drone waver.
    if (std::fabs(diff) < 90.0f && sign != r.Dir) r.Dir = sign;
    const float rest = std::fabs(diff) - allow;
    // The last step stops at the edge of the allowed angle: diff 40 and allow 30 leave 10, so a
    // step of 12 is cut to 10.
    if (step >= rest) {
      turn = std::max(rest, 0.0f);
      if (turn == 0.0f) {
        r.Dir = 0.0f;
        return delta;
      }
    } else {
      turn = step;
    }
  }
  if (turn <= 0.0f) return 0.0f;
  Angle = Wrap360(Angle + turn * r.Dir);
  Face(Angle);
  r.ProcBank(delta, r.Dir * (step > 0.0f ? std::clamp(turn / step, 0.0f, 1.0f) : 1.0f));
  ApplyBank();
  SetPosition(GetPosition() + Math::AngleToDir(Angle) * (delta * speed));
  return 0.0f;
}

void OEff_Drone::Proc_MoveRot(float delta) {
  if (!TargetValid()) {
    SwitchTo(EState::Search, delta);
    return;
  }
  const float left = Play_Rot(delta, m_Target.Get()->GetPosition(), Speed);
  if (left > 0.0f) SwitchTo(EState::Move, left);
}

void OEff_Drone::Proc_EndRot(float delta) {
  const float left = Play_Rot(delta, sData.End.Pos, Speed * sData.End.Speed);
  if (left > 0.0f) SwitchTo(EState::End, left);
}

void OEff_Drone::Proc_Move(float delta) {
  sData.Rot.ProcBank(delta, 0.0f);
  ApplyBank();
  if (!TargetValid()) {
    SwitchTo(EState::Search, delta);
    return;
  }
  const engine::Vec3 aim = m_Target.Get()->GetOffsetPosition();
  const engine::Vec3 p = GetPosition();
  const float dist = engine::Vec3::Distance(p, aim);
  if (dist < sData.Move.Dis) {
    SwitchTo(EState::Atk, 0.0f);
    return;
  }
  const engine::Vec3 dir = (aim - p).Normalized();
  const float step = Speed * delta;
  // With dist 3, Dis 2.5 and step 0.8, over is -0.3 and the drone moves 0.5.
  const float over = dist - step - sData.Move.Dis;
  if (over <= 0.0f) {
    // Pulled back along the same line: it stops exactly at the hover distance.
    SetPosition(p + dir * (step + over));
    Face(Math::GetAngle_Z(GetPosition(), aim));
    SwitchTo(EState::Atk, 0.0f);
    return;
  }
  SetPosition(p + dir * step);
  Face(Math::GetAngle_Z(GetPosition(), aim));
}

void OEff_Drone::Proc_Atk(float delta) {
  sData.Rot.ProcBank(delta, 0.0f);
  ApplyBank();
  if (!TargetValid()) {
    SwitchTo(EState::Search, delta);
    return;
  }
  const OEnemy* target = m_Target.Get();
  const engine::Vec3 aim = target->GetOffsetPosition();
  // Drones on one target push each other apart.
  const std::vector<OEff_Drone*>* drones =
      sData.Search.FuncGetDronsCB ? sData.Search.FuncGetDronsCB() : nullptr;
  if (drones != nullptr) {
    const engine::Object* self = GetObject();
    const float r = sData.Atk.Dis * (self != nullptr ? self->LocalScale().x : 1.0f);
    const auto mine = std::find(drones->begin(), drones->end(), this);
    const std::ptrdiff_t myIndex = mine - drones->begin();
    engine::Vec3 push{};
    const engine::Vec3 p = GetPosition();
    for (std::size_t k = 0; k < drones->size(); ++k) {
      const OEff_Drone* other = (*drones)[k];
      if (other == nullptr || other == this || other->GetTarget() != target) continue;
      engine::Vec3 v = Flat(p - other->GetPosition());
      float sq = v.SqrLength();
      if (!(sq < r * r)) continue;
      // Too close for a usable direction: the pair is split sideways, the higher index taking the
      // flipped vector. Dividing by 0.01 afterwards makes this push outweigh that of a neighbour
      // farther off, which has length 1.
      if (sq < 0.0001f) {
        v = Math::AngleToDir(Facing() - 90.0f);
        if (myIndex >= static_cast<std::ptrdiff_t>(k)) v = -v;
        sq = 0.0001f;
      }
      push += v / std::sqrt(sq);
    }
    if (push.SqrLength() > 0.000001f) {
      const engine::Vec3 toAim = Flat(aim - p);
      if (toAim.SqrLength() > 0.0001f) {
        const engine::Vec3 u = toAim.Normalized();
        // Dropping the part along the line to the target leaves a sideways push, so drones spread
        // round the ring instead of leaving it.
        push -= u * engine::Vec3::Dot(push, u);
      }
      if (push.SqrLength() > 0.000001f) SetPosition(p + push.Normalized() * (Speed * sData.Atk.Speed * delta));
    }
  }
  // Keep the hover distance: back away when too near, else sit on the ring.
  const engine::Vec3 p = GetPosition();
  const engine::Vec3 away = p - aim;
  const float d = away.Length();
  const engine::Vec3 dir = away.Normalized();
  const float step = Speed * delta;
  // With Dis 2 and step 0.1, a distance of 1.5 grows to 1.6, while 1.95 or 3 becomes 2 at once, so
  // a target moving off is followed without a speed limit.
  if (d < sData.Move.Dis - step)
    SetPosition(p + dir * step);
  else
    SetPosition(aim + dir * sData.Move.Dis);
  Face(Math::GetAngle_Z(GetPosition(), aim));
}

void OEff_Drone::Proc_End(float delta) {
  sData.Rot.ProcBank(delta, 0.0f);
  ApplyBank();
  const engine::Vec3 p = GetPosition();
  const engine::Vec3 to = sData.End.Pos - p;
  const float d = to.Length();
  const float step = Speed * sData.End.Speed * delta;
  const engine::Vec3 next = d <= step ? sData.End.Pos : p + to.Normalized() * step;
  SetPosition(next);
  if (engine::Vec3::Distance(next, sData.End.Pos) > RotData::kMinDis) Face(Math::GetAngle_Z(next, sData.End.Pos));
  // Coming within kEndReach is enough; the drone need not land on the point itself.
  if (engine::Vec3::Distance(next, sData.End.Pos) - kEndReach <= 0.0f) Remove();
}

// --- volleys -----------------------------------------------------------------------------------

void OEff_Drone::CheckInterval(float deltatime) {
  if (!IsPlay || !IntervalTime.IsPlay() || State != EState::Atk) return;
  const std::uint64_t serial = UseSerial();
  float left = deltatime;
  // A long frame can fire several volleys: with an interval of 0.5, 0.1 left and a step of 0.7,
  // the first comes with 0.6 over and the second with 0.1.
  for (;;) {
    const float over = IntervalTime.Update(-left);
    if (!IntervalTime.IsEnd()) return;
    IntervalTime.SetLoop();
    if (sData.Atk.AttackCB) {
      // The copy keeps the running callback alive if the call replaces or clears AttackCB.
      AttackCallback cb = sData.Atk.AttackCB;
      cb(this, over);
    }
    if (!StillPlaying(serial)) return;
    // The count is compared after the callback, so a change made inside it takes effect at once.
    if (sData.Atk.AtkCnt == IntervalTime.LoopCnt) {
      StateChange(EState::EndRot);
      return;
    }
    // A volley may have moved the drone to another state; the rest of the time then fires nothing.
    if (State != EState::Atk) return;
    left = over;
    if (!(left > Math::Epsilon)) return;
  }
}
