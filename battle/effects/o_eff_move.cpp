#include "battle/effects/o_eff_move.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <typeinfo>

#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/physics/world.h"
#include "engine/render/line_renderer.h"
#include "user/util/utile_class_math.h"

namespace {

using Math = Utile_Class_Math;

/// (v.x, v.y) as a unit vector with z = 0; zero when shorter than 0.00001.
engine::Vec3 Flat(engine::Vec3 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len < 0.00001f) return {};
  return {v.x / len, v.y / len, 0.0f};
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------

void OEff_Move::SetData(const Args& args) {
  MoveCB.clear();
  UnhookTarget();
  assert((m_MoveCallsHeld || (!TargetDieCB && !Move_EndCB)) && "a move's call was set without its mark");
  if (m_MoveCallsHeld) {
    TargetDieCB = nullptr;
    Move_EndCB = nullptr;
    m_MoveCallsHeld = false;
  }
  OEff::SetData(args);
  m_MoveType = EMoveType::None;
  MoveLimit.Use = false;
}

void OEff_Move::Awake() {
  OEff::Awake();
  // These two keep the base hit test of a step; any other kind may replace it and always takes the
  // virtual call.
  m_BaseMoveCheck = typeid(*this) == typeid(OEff_Move) || typeid(*this) == typeid(OEff_Atk_Trail);
  m_BaseCheckEnd = m_BaseMoveCheck;  // neither replaces the end test either
}

void OEff_Move::SetMoveType(EMoveType type) {
  m_MoveType = type;
  SetProcCB(nullptr);  // the routine replaces whatever step was set before
}

void OEff_Move::Proc(float deltatime, float runtime) {
  if (HasProcCB()) {
    OEff::Proc(deltatime, runtime);
    return;
  }
  switch (m_MoveType) {
    case EMoveType::None:
      return;
    case EMoveType::Angle:
      Proc_Angle(deltatime, runtime);
      return;
    case EMoveType::Dir:
      Proc_Dir(deltatime, runtime);
      return;
    case EMoveType::Pos:
      Proc_Pos(deltatime, runtime);
      return;
    case EMoveType::Target:
      Proc_Target(deltatime, runtime);
      return;
  }
}

void OEff_Move::OnEnd() {
  // A followed target that ends later must not steer this effect once it is parked or reused.
  UnhookTarget();
  OEff::OnEnd();
}

void OEff_Move::HookTarget(BattleObjBase* target) {
  UnhookTarget();
  Target = engine::Ref<BattleObjBase>(target);
  if (target == nullptr) return;
  engine::Ref<OEff_Move> self(this);
  const std::uint64_t serial = UseSerial();
  m_TargetEndId = target->SetEndCB([self, serial](BattleObjBase* ended) {
    OEff_Move* eff = self.Get();
    if (eff == nullptr || eff->UseSerial() != serial || eff->Target.Get() != ended) return;
    eff->m_TargetEndId = 0;  // the ending object drops its subscribers itself
    eff->SetTargetEnd(ended);
  });
}

void OEff_Move::UnhookTarget() {
  if (BattleObjBase* t = Target.Get()) {
    if (m_TargetEndId != 0) t->RemoveEndCB(m_TargetEndId);
  }
  m_TargetEndId = 0;
  Target = engine::Ref<BattleObjBase>();
}

void OEff_Move::SetMoveType_Angle(float angle) {
  if (engine::Object* obj = GetObject()) obj->SetRotation(angle);
  SetMoveType(EMoveType::Angle);
}

void OEff_Move::SetMoveType_Dir(engine::Vec3 pos) {
  SetMoveType(EMoveType::Dir);
  const engine::Vec3 diff = pos - GetPosition();
  Dir = diff.Length() < 0.00001f ? engine::Vec3{} : diff.Normalized();
}

void OEff_Move::SetMoveType_Pos(engine::Vec3 pos, MoveEndCallback move_end) {
  SetMoveType(EMoveType::Pos);
  Position = pos;
  Move_EndCB = std::move(move_end);
  m_MoveCallsHeld = true;
}

void OEff_Move::SetMoveType_Target(BattleObjBase* target, TargetDieCallback diecb) {
  SetMoveType(EMoveType::Target);
  HookTarget(target);
  TargetDieCB = std::move(diecb);
  m_MoveCallsHeld = true;
}

void OEff_Move::TargetCancel() {
  if (Target.Get() == nullptr) return;
  UnhookTarget();
  SetMoveType_Dir(TargetPos);
}

void OEff_Move::SetTargetEnd(BattleObjBase* target) {
  const engine::Vec3 tp = target->GetOffsetPosition();
  Target = engine::Ref<BattleObjBase>();
  BattleObjBase* next = TargetDieCB ? TargetDieCB() : nullptr;
  if (next != nullptr && next != target) {
    HookTarget(next);
    return;
  }
  SetMoveType_Dir(tp);
}

void OEff_Move::SetMoveDis(const BattleObjBase* from, float Dis) {
  SetMoveDis(from != nullptr ? from->GetOffsetPosition() : GetPosition(), Dis);
}

void OEff_Move::SetMoveDis(engine::Vec3 from, float Dis) {
  MoveLimit.From = from;
  MoveLimit.Dis = Dis;
  MoveLimit.Use = Dis > 0.0f;
}

void OEff_Move::SetMoveDis(const engine::Object* from, float Dis) {
  SetMoveDis(from != nullptr ? from->Position() : GetPosition(), Dis);
}

bool OEff_Move::CanMoveEnd() {
  if (!Move_EndCB) return true;
  MoveEndCallback cb = Move_EndCB;
  return cb(this);
}

inline bool OEff_Move::EndOutside(OMap* map, engine::Vec3 pos) {
  if (map == nullptr || map->IsInArea(pos)) return false;
  Remove();
  return true;
}

bool OEff_Move::Check_MoveEnd(bool CheckSide) {
  (void)CheckSide;
  OMap* map = Map();
  return map != nullptr && EndOutside(map, GetPosition());
}

float OEff_Move::GetMoveDis(float dis, bool& end) const {
  end = false;
  if (!MoveLimit.Use) return dis;
  return LimitStep(GetPosition(), dis, end);
}

float OEff_Move::LimitStep(engine::Vec3 pos, float dis, bool& end) const {
  end = false;
  if (!MoveLimit.Use) return dis;
  const float left = std::max(0.0f, MoveLimit.Dis - (pos - MoveLimit.From).Length());
  const float step = std::min(dis, left);
  end = Math::CheckBelowZero(left - step);
  return step;
}

void OEff_Move::CallMoveCB() {
  if (MoveCB.empty()) return;
  const auto listeners = MoveCB;  // a listener may add or clear listeners
  for (const MoveCallback& cb : listeners) {
    if (cb) cb(this);
  }
}

void OEff_Move::CreateTrail(engine::Vec3 start, float delta) {
  if (!TailTime.IsUse() || !TailTimeCB) return;
  const engine::Vec3 now = GetPosition();
  const engine::Vec3 step = now - start;
  const bool moving = !Math::CheckBelowZero(Speed);
  // The time the step took; without speed the frame's time runs the trail's clock.
  float t = moving ? step.Length() / Speed : delta;
  const engine::Vec3 d = step.Length() < 0.00001f ? engine::Vec3{} : step.Normalized();
  const TailCallback cb = TailTimeCB;
  float sum = 0.0f;
  for (;;) {
    const float left = TailTime.Update(-t);
    if (!TailTime.IsEnd()) return;
    TailTime.SetLoop();
    if (!moving) {
      cb(this, now, left);
    } else {
      sum += t - left;
      cb(this, start + d * (Speed * sum), left);
    }
    t = left;
    if (Math::CheckBelowZero(t)) return;
    // A piece may end this shot or set its trail anew (a pooled shot already in its next use, a
    // trail switched off): the rest of the step is no longer this trail's.
    if (!IsPlay || !TailTime.IsUse() || !TailTimeCB) return;
  }
}

// --- move routines -----------------------------------------------------------------------------

engine::Vec3 OEff_Move::Heading(const OMap* map, const engine::Object* obj) {
  return Heading(map != nullptr && map->IsFlatParent(obj->Parent()), obj);
}

engine::Vec3 OEff_Move::Heading(bool flat, const engine::Object* obj) {
  // Below the map's flat panels the world rotation is the local one: no walk up the tree.
  const float rotation = flat ? obj->LocalRotation() : obj->Rotation();
  if (rotation != m_HeadingRotation) {
    m_HeadingRotation = rotation;
    m_Heading = obj->TransformDirection({0.0f, 1.0f, 0.0f});
  }
  return m_Heading;
}

inline void OEff_Move::StepTo(OMap* map, engine::Object* obj, engine::Vec3 goal, bool flat) {
  if (!flat) {
    SetPosition(goal);
    return;
  }
  // SetPosition's own course below a flat panel, without finding the map and the panel again.
  obj->SetLocalPosition(goal);
  FollowMoveBelowFlat(map, obj->Parent());
  SetDir();
}

void OEff_Move::EndStep(OMap* map, engine::Vec3 start, engine::Vec3 goal, float delta, bool flat) {
  if (TrailMarked() && InUse(TailTime) && TailTimeCB) {
    // A trail piece may do anything to the effect: the hit test reads the position again.
    CreateTrail(start, delta);
    CheckTrigger_Move(start);
  } else if (flat && m_BaseMoveCheck) {
    CheckTrigger_MoveTo(map, start, goal);
  } else {
    CheckTrigger_Move(start);
  }
}

inline void OEff_Move::StraightBelowFlat(OMap* map, engine::Object* obj, float delta) {
  // Below a flat panel the position is the local one (as GetPosition reads it).
  const engine::Vec3 start = obj->LocalPosition();
  if (EndOutside(map, start)) return;
  bool end = false;
  const float step = LimitStep(start, Speed * delta, end);
  const engine::Vec3 goal = start + Heading(true, obj) * step;
  const std::uint64_t serial = UseSerial();
  StepTo(map, obj, goal, true);
  // Nothing follows the hit test of a step that does not reach the travel limit.
  if (!end) {
    EndStep(map, start, goal, delta, true);
    return;
  }
  EndStep(map, start, goal, delta, true);
  if (StillPlaying(serial)) Remove();
}

void OEff_Move::Proc_Angle(float delta, float run) {
  (void)run;
  engine::Object* obj = GetObject();
  OMap* map = Map();
  if (obj == nullptr) return;
  const bool flat = map != nullptr && map->IsFlatParent(obj->Parent());
  // Most shots fly below a flat panel without bounces left: their step has a course of its own,
  // and the others' is out of line, so that it saves no registers for them.
  if (flat && !ReflectionsLeft()) {
    StraightBelowFlat(map, obj, delta);
    return;
  }
  AngleStep(map, obj, delta, flat);
}

void OEff_Move::AngleStep(OMap* map, engine::Object* obj, float delta, bool flat) {
  // Below a flat panel the position is the local one (as GetPosition reads it).
  engine::Vec3 start = flat ? obj->LocalPosition() : GetPosition();
  if (EndOutside(map, start)) return;
  const std::uint64_t serial = UseSerial();
  bool end = false;
  float step = LimitStep(start, Speed * delta, end);
  engine::Vec3 goal = start + Heading(flat, obj) * step;
  if (ReflectionsLeft() && map != nullptr) {
    engine::Vec2 cross;
    int edge = map->Check_CrossArea(start.XY(), goal.XY(), 0, cross, true, true, true, true, false);
    while (edge != 0) {
      SetPosition({cross.x, cross.y, 0.0f});
      TrailStep(start, delta);
      CheckTrigger_Move(start);
      if (!StillPlaying(serial)) return;
      const engine::Vec3 move = Flat(goal - start);
      obj->SetRotation(OMap::GetReflex_Angle(move.XY(), edge).z - 90.0f);
      const engine::Vec3 at{cross.x, cross.y, 0.0f};
      step -= (at - start).Length();
      start = at;
      goal = start + Heading(map, obj) * step;
      const int before = edge;
      edge = map->Check_CrossArea(start.XY(), goal.XY(), before, cross, true, true, true, true, false);
      if (SetNextReflextion()) break;
    }
    flat = map->IsFlatParent(obj->Parent());  // the handlers of the bounces may have moved it
    SetPosition(goal);
  } else {
    StepTo(map, obj, goal, flat);
  }
  EndStep(map, start, goal, delta, flat);
  if (!StillPlaying(serial)) return;
  if (end) Remove();
}

void OEff_Move::Proc_Dir(float delta, float run) {
  (void)run;
  OMap* map = Map();
  engine::Object* obj = GetObject();
  bool flat = obj != nullptr && map != nullptr && map->IsFlatParent(obj->Parent());
  engine::Vec3 start = flat ? obj->LocalPosition() : GetPosition();
  if (EndOutside(map, start)) return;
  const std::uint64_t serial = UseSerial();
  bool end = false;
  float step = LimitStep(start, Speed * delta, end);
  engine::Vec3 goal = start + Dir * step;
  if (ReflectionsLeft() && map != nullptr) {
    engine::Vec2 cross;
    int edge = map->Check_CrossArea(start.XY(), goal.XY(), 0, cross, true, true, true, true, false);
    while (edge != 0) {
      SetPosition({cross.x, cross.y, 0.0f});
      TrailStep(start, delta);
      CheckTrigger_Move(start);
      if (!StillPlaying(serial)) return;
      const engine::Vec2 n = OMap::Get_AreaDir_Normalized(edge);
      const engine::Vec3 oldDir = Dir;
      const float dot = n.x * Dir.x + n.y * Dir.y;
      Dir = Flat({Dir.x - 2.0f * dot * n.x, Dir.y - 2.0f * dot * n.y, 0.0f});
      const engine::Vec3 at{cross.x, cross.y, 0.0f};
      step -= (at - start).Length();
      start = at - oldDir * 0.001f;
      goal = start + Dir * step;
      const int before = edge;
      edge = map->Check_CrossArea(start.XY(), goal.XY(), before, cross, true, true, true, true, false);
      const bool last = SetNextReflextion();
      CallMoveCB();
      if (!StillPlaying(serial)) return;
      if (last) break;
    }
    flat = obj != nullptr && map->IsFlatParent(obj->Parent());  // the bounces' handlers may have moved it
    SetPosition(goal);
  } else {
    StepTo(map, obj, goal, flat);
  }
  EndStep(map, start, goal, delta, flat);
  if (!StillPlaying(serial)) return;
  CallMoveCB();
  if (!StillPlaying(serial)) return;
  if (end) Remove();
}

void OEff_Move::Proc_Pos(float delta, float run) {
  (void)run;
  if (Math::CheckBelowZero(Speed)) return;
  const std::uint64_t serial = UseSerial();
  const engine::Vec3 start = GetPosition();
  const engine::Vec3 d = Position - start;
  const float len2 = d.SqrLength();
  const float stepLen = Speed * delta;
  if (len2 > 0.0001f && len2 > stepLen * stepLen) {
    SetPosition(start + d / std::sqrt(len2) * stepLen);
    CallMoveCB();
    if (!StillPlaying(serial)) return;
    TrailStep(start, delta);
    CheckTrigger_Move(start);
    return;
  }
  // Arrived: it stays where it is this frame (within one step of Position).
  TrailStep(start, delta);
  CheckTrigger_Move(start);
  if (!StillPlaying(serial)) return;
  CallMoveCB();
  if (!StillPlaying(serial)) return;
  if (CanMoveEnd() && StillPlaying(serial)) Remove();
}

void OEff_Move::Proc_Target(float delta, float run) {
  (void)run;
  OMap* map = Map();
  const engine::Vec3 p = GetPosition();
  if (EndOutside(map, p)) return;
  BattleObjBase* target = Target.Get();
  if (target == nullptr) return;
  const std::uint64_t serial = UseSerial();
  const engine::Vec3 tp = target->GetOffsetPosition();
  const engine::Vec3 toTarget = tp - p;
  const float dist = toTarget.Length();
  const engine::Vec3 d = dist < 0.00001f ? engine::Vec3{} : toTarget / dist;
  bool end = false;
  const float step = LimitStep(p, Speed * delta, end);
  TargetPos = tp + d * step;
  const engine::Vec3 next = p + d * step;
  SetPosition(next);
  CallMoveCB();
  if (!StillPlaying(serial)) return;
  TrailStep(p, delta);
  CheckTrigger_Move(p);
  if (!StillPlaying(serial)) return;
  // The handler may have ended the target: the effect then flies on (or follows a new one).
  if (Target.Get() != target) return;

  bool arrived = false;
  engine::Vec3 impact;
  BattleCollider* col = target->GetCollider();
  if (col != nullptr && col->IsShapeEnabled() && map != nullptr) {
    col->SyncTransform();
    engine::physics::World& world = map->Shapes();
    const auto inside = [&](engine::Vec3 q) {
      const auto dd = world.Distance(col->Shape(), {q.x, q.y});
      return dd.has_value() && *dd <= 0.0f;
    };
    arrived = inside(next) || step >= dist;
    if (arrived) {
      if (inside(p)) {
        impact = p;
      } else {
        const auto cp = world.ClosestPoint(col->Shape(), {p.x, p.y});
        impact = cp ? engine::Vec3{cp->x, cp->y, next.z} : next;
      }
    }
  } else {
    const float half = target->GetMaxBodySize() * 0.5f;
    arrived = dist <= half;
    impact = tp - d * half;
  }
  if (!arrived) {
    if (end) Remove();
    return;
  }
  SetPosition(impact);
  Remove();
}

// --- attack trail ------------------------------------------------------------------------------

void OEff_Atk_Trail::SetData(const Args& args) {
  if (engine::render::TrailRenderer* t = Trail.Get()) t->SetEnabled(false);
  OEff_Move::SetData(args);
}

void OEff_Atk_Trail::OnPlay() {
  if (engine::render::TrailRenderer* t = Trail.Get()) {
    t->SetEnabled(true);
    t->Clear();
  }
  OEff_Move::OnPlay();
}

void OEff_Atk_Trail::SetTrailScale(float scale) {
  engine::render::TrailRenderer* t = Trail.Get();
  if (t == nullptr) return;
  if (TrailWidth < 0.0f) TrailWidth = t->widthMultiplier;
  t->widthMultiplier = TrailWidth * scale;
}
