/*
 * Computes where a straight beam starts and ends and stretches its box collider, sprite and end
 * visuals between those points. SetData must run first, because it creates the two points that the
 * setters and SetLine use without a check. While the beam plays, Proc_Beam or Proc_Move refreshes
 * the line and then steps the next link, so one update of the head runs down the chain. CalcPos
 * finds a point from its target, from a fixed position or from the area's edge, and records what
 * it hit. GetReflex_Angle turns that record into the heading of the segment that shares the point.
 */
#include "battle/effects/o_eff_beam.h"

#include <algorithm>
#include <cmath>

#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {

using Math = Utile_Class_Math;

/// Option key of a hero whose attack is borrowed: the sweep also finds stealthed enemies.
constexpr int kValueKeyBorrowAtk = 200;
constexpr float kFar = 100000.0f;
// Compared with squared lengths, so it equals a distance of about 0.001, the same gap that CalcPos
// leaves before a wall.
constexpr float kTiny = 1.0000001e-6f;

/// Direction angle of v: 0 points up, counter-clockwise.
float DirAngle(engine::Vec3 v) { return std::atan2(v.y, v.x) * Math::Rad2Deg - 90.0f; }

}  // namespace

// --- end points ----------------------------------------------------------------------------------

void OEff_Beam::EndEffPosition::SetTarget(engine::Object* target) {
  m_Target = engine::Ref<engine::Object>(target);
  m_TargetObj = engine::Ref<BattleObjBase>(target != nullptr ? target->GetComponent<BattleObjBase>() : nullptr);
}

// A live target wins, then a fixed position, then the run to the edge. The result is stored in
// TargetPos as well as returned, and later calls build on it.
engine::Vec3 OEff_Beam::EndEffPosition::CalcPos() {
  if (engine::Object* t = m_Target.Get()) {
    BattleObjBase* obj = m_TargetObj.Get();
    TargetPos = obj != nullptr ? obj->GetOffsetPosition() : t->Position();
    if (Start) {
      const engine::Vec3 d = TargetPos - Start->TargetPos;
      // Keeps the last heading when the target sits within 0.01 of the start, where a direction
      // would be meaningless.
      if (d.SqrLength() > 0.0001f) LastDir = d.Normalized();
    }
    m_HitAreaDir = 0;
    return TargetPos;
  }
  if (!Start || !UseAutoAreaZonePos) return TargetPos;

  // Refreshes the start first: for a reflected segment this also updates the hit side or bunker
  // normal that GetReflex_Angle reads just below.
  const engine::Vec3 my = Start->CalcPos();
  engine::Vec3 dir;
  engine::Vec3 far;
  if (IsReflex) {
    const float angle = Start->GetReflex_Angle();
    const engine::Vec2 edge = Map != nullptr ? Map->GetAreaEdgePoint(my.XY(), angle) : my.XY();
    const engine::Vec3 e{edge.x, edge.y, 0.0f};
    // When the edge point coincides with the start there is no difference to normalize, so the
    // direction comes from the angle.
    dir = (e - my).SqrLength() > 0.0f ? (e - my).Normalized() : Math::AngleToDir(angle);
    far = e;
  } else {
    // TargetPos holds the end computed last time, so a running beam keeps aiming at its previous
    // hit point, even if its start moves.
    dir = TargetPos - my;
    if (dir.SqrLength() < 0.0001f) dir = LastDir;
    if (dir.SqrLength() < 0.0001f) {
      m_HitAreaDir = 0;
      return TargetPos;
    }
    dir = dir.Normalized();
    far = my + dir * kFar;
  }
  LastDir = dir;
  m_HitBunker = false;

  if (IsReflex && Map != nullptr) {
    engine::Vec3 cross;
    engine::Vec3 normal;
    // Tested before the area's edge, so a reflected segment stops at the bunker even when an edge
    // lies behind it. Direct segments skip this test.
    if (Map->TryGetBunkerCross(my, dir, (far - my).Length(), cross, normal)) {
      m_HitAreaDir = 0;
      m_HitBunker = true;
      BunkerNormal = normal;
      engine::Vec3 end = cross - dir * 0.001f;
      // An end on top of the start is moved 0.001 ahead, so that SetLine still has a length and a
      // rotation to work with. GetReflex_Angle treats so short a segment as having no direction
      // and uses LastDir.
      if ((end - my).SqrLength() < kTiny) end = my + dir * 0.001f;
      TargetPos = end;
      return TargetPos;
    }
  }

  engine::Vec3 end = far;
  m_HitAreaDir = 0;
  if (Map != nullptr) {
    engine::Vec2 cross;
    // For a reflected segment, far is the edge point itself. Overshooting by 0.002 makes the
    // tested line really cross the edge instead of just touching it.
    const engine::Vec3 beyond = far + dir * 0.002f;
    const int side = Map->Check_CrossArea(my.XY(), beyond.XY(), Start->HitAreaDir(), cross, true, true, true, true, true);
    if (side != 0) {
      // Stops 0.001 short of the edge, so the next segment starts on the inner side of it.
      end = {cross.x - dir.x * 0.001f, cross.y - dir.y * 0.001f, -dir.z * 0.001f};
      m_HitAreaDir = side;
    }
  }
  if ((end - my).SqrLength() < kTiny) end = my + dir * 0.001f;
  TargetPos = end;
  return TargetPos;
}

float OEff_Beam::EndEffPosition::GetReflex_Angle() {
  if (!Start) return 0.0f;
  engine::Vec3 d = TargetPos - Start->CalcPos();
  if (d.SqrLength() < 0.0001f) d = LastDir;
  if (d.SqrLength() < 0.0001f) return 0.0f;
  d = d.Normalized();
  if (m_HitBunker) {
    const engine::Vec3 n{BunkerNormal.x, BunkerNormal.y, 0.0f};
    const float dot = d.x * n.x + d.y * n.y;
    // Mirrors the heading about the bunker normal, d - 2(d·n)n. With d = (1, 0) and n = (-1, 0)
    // the dot product is -1 and the result is (-1, 0), which is a heading of 90 degrees.
    return DirAngle({d.x - 2.0f * dot * n.x, d.y - 2.0f * dot * n.y, 0.0f});
  }
  if (Map == nullptr) return 0.0f;
  int side = m_HitAreaDir;
  engine::Vec2 cross;
  // No side is on record, as with a point that follows a target, so the heading is extended until
  // it meets one. If it meets none, the angle is 0.
  if (side == 0) {
    const engine::Vec3 to = TargetPos + d * kFar;
    side = Map->Check_CrossArea(TargetPos.XY(), to.XY(), 0, cross, true, true, true, true, true);
    if (side == 0) return 0.0f;
  }
  const float a = OMap::GetReflex_Angle(d.XY(), side).z - 90.0f;
  // A corner: the reflected heading may leave through the neighbouring side at once.
  const engine::Vec3 v = Math::AngleToDir(a);
  // The 0.004 probe reaches past the 0.001 gap left before an edge. If it crosses a second side,
  // the heading is reflected once more there, so the segment does not leave through the corner.
  const engine::Vec3 step = TargetPos + v * 0.004f;
  const int second = Map->Check_CrossArea(TargetPos.XY(), step.XY(), side, cross, true, true, true, true, true);
  if (second == 0) return a;
  return OMap::GetReflex_Angle(v.XY(), second).z - 90.0f;
}

// --- set-up and life ---------------------------------------------------------------------------

void OEff_Beam::SetData(const Args& args) {
  // Done before the points are replaced, so the end callback of an earlier use is removed from its
  // old target.
  UnhookTarget();
  OEff::SetData(args);
  Start = std::make_shared<EndEffPosition>(Map());
  End = std::make_shared<EndEffPosition>(Map(), Start);
  NextLink = engine::Ref<OEff_Beam>();
  TargetDieCB = nullptr;
  m_BoxColl = (Collider != nullptr && Collider->Kind() == engine::physics::ShapeKind::Box) ? Collider : nullptr;
  if (m_BoxColl != nullptr) {
    // The template's width is stored on the first use only. Later uses write it back to the box,
    // which undoes a width left by SetTriggerWidth.
    if (BoxWidth <= 0.0f) BoxWidth = m_BoxColl->size.x;
    m_BoxColl->SetSize({BoxWidth, m_BoxColl->size.y});
  }
  ReflexCnt = 0;
  ReflexDelay.Init(0.0f);
  Set_BeamMode(EBeamMode::OEff_Beam_EBeamMode_Normal);
}

void OEff_Beam::OnPlay() {
  // Must come before the angle is read, because SetLine is what turns the object towards the end
  // point.
  SetLine();
  if (engine::Object* obj = GetObject()) RotStartAngle = obj->Rotation();
  OEff::OnPlay();
  for (OEff_Beam* link = NextLink.Get(); link != nullptr; link = link->NextLink.Get()) {
    link->SetLine();
    link->BattleObjBase::OnPlay(std::function<void(float, float)>{});
  }
}

void OEff_Beam::OnEnd() {
  UnhookTarget();
  // The chain is stepped from its head only: segments left behind would never end or return.
  OEff_Beam* link = NextLink.Get();
  NextLink = engine::Ref<OEff_Beam>();
  OEff::OnEnd();
  if (link != nullptr && link->IsPlay) link->Remove();
}

void OEff_Beam::UnhookTarget() {
  if (BattleObjBase* t = Target.Get()) {
    if (m_TargetEndId != 0) t->RemoveEndCB(m_TargetEndId);
  }
  m_TargetEndId = 0;
  Target = engine::Ref<BattleObjBase>();
}

void OEff_Beam::OnTargetEnd() {
  // The callback has already fired, so its id is just forgotten and there is nothing left to
  // remove.
  m_TargetEndId = 0;
  Target = engine::Ref<BattleObjBase>();
  if (!End) return;
  End->SetTarget(nullptr);
  if (TargetDieCB) {
    // Runs a copy, because the callback may call SetEnd on this beam, and that would replace
    // TargetDieCB while it is executing.
    TargetDieCallback cb = TargetDieCB;
    cb(this, Start.get());
  }
  End->CalcPos();
}

void OEff_Beam::Set_BeamMode(EBeamMode mode, const std::vector<std::any>& args) {
  if (mode == EBeamMode::OEff_Beam_EBeamMode_Rotation) {
    if (!args.empty()) {
      // The cast succeeds for a float only; an int or double leaves RotDir as it was.
      if (const float* f = std::any_cast<float>(&args[0])) RotDir = *f;
    }
    RotTime = 0.0f;
    SetProcCB([this](float d, float r) { Proc_Move(d, r); });
    return;
  }
  SetProcCB([this](float d, float r) { Proc_Beam(d, r); });
}

void OEff_Beam::ShowActive(std::size_t index, bool active) {
  if (index >= Actives.size()) return;
  if (engine::Object* o = Actives[index].Get()) o->SetActive(active);
}

void OEff_Beam::SetStart(engine::Object* start, bool Active) {
  Start->SetTarget(start);
  Start->CalcPos();
  ShowActive(0, Active);
}

void OEff_Beam::SetStart(engine::Vec3 start, bool Active) {
  // The target has to go first, or CalcPos would overwrite the fixed position with the target's.
  Start->SetTarget(nullptr);
  Start->TargetPos = start;
  Start->CalcPos();
  ShowActive(0, Active);
}

void OEff_Beam::SetStart(std::shared_ptr<EndEffPosition> start, bool Active) {
  if (!start) return;
  Start = std::move(start);
  // End measures its direction from its own Start pointer, so it has to be given the new point
  // too.
  End->SetStart(Start);
  ShowActive(0, Active);
}

void OEff_Beam::SetEnd(engine::Object* end, bool Active, bool useAreaCheck, TargetDieCallback targetdieCB) {
  UnhookTarget();
  End->SetTarget(end);
  End->UseAutoAreaZonePos = useAreaCheck;
  // A plain scene object is followed as well, but without a battle object there is no end callback
  // and targetdieCB is dropped.
  if (BattleObjBase* obj = End->TargetObj()) {
    Target = engine::Ref<BattleObjBase>(obj);
    TargetDieCB = std::move(targetdieCB);
    engine::Ref<OEff_Beam> self(this);
    const std::uint64_t serial = UseSerial();
    m_TargetEndId = obj->SetEndCB([self, serial](BattleObjBase* ended) {
      OEff_Beam* beam = self.Get();
      // Ignores a late call: the beam may be gone, in use again under another serial, or following
      // a different target by now.
      if (beam == nullptr || beam->UseSerial() != serial || beam->Target.Get() != ended) return;
      beam->OnTargetEnd();
    });
  }
  End->CalcPos();
  ShowActive(1, Active);
}

void OEff_Beam::SetEnd(engine::Vec3 end, bool Active, bool useAreaCheck) {
  UnhookTarget();
  End->SetTarget(nullptr);
  // With useAreaCheck this is a point to aim through, not the final end: CalcPos replaces it with
  // the hit on the edge.
  End->TargetPos = end;
  End->UseAutoAreaZonePos = useAreaCheck;
  End->CalcPos();
  ShowActive(1, Active);
}

void OEff_Beam::SetSize(float size) {
  for (std::size_t i = 0; i < Actives.size() && i < 2; ++i) {
    if (engine::Object* o = Actives[i].Get()) o->SetLocalScale({1.0f, size, 1.0f});
  }
  if (engine::Object* obj = GetObject()) obj->SetLocalScale({size, 1.0f, 1.0f});
}

void OEff_Beam::SetTriggerWidth(float width) {
  engine::Object* obj = GetObject();
  if (m_BoxColl == nullptr || obj == nullptr) return;
  const float sx = obj->LocalScale().x;
  if (sx == 0.0f) return;
  // The box size is scaled by the object, so a world width of 2 at scale 4 is stored as 0.5. A
  // later SetSize changes the world width again.
  m_BoxColl->SetSize({width / sx, m_BoxColl->size.y});
}

void OEff_Beam::SetLine() {
  const engine::Vec3 s = Start->CalcPos();
  const engine::Vec3 e = End->CalcPos();
  const float length = (e - s).Length();
  if (m_BoxColl != nullptr) {
    // The box is centred on its offset: a beam of length 6 gets offset 3 and height 6, which spans
    // start to end.
    m_BoxColl->SetOffset({0.0f, length * 0.5f});
    m_BoxColl->SetSize({m_BoxColl->size.x, length});
  }
  if (engine::render::SpriteRenderer* line = Line.Get()) {
    line->spriteSize = {line->spriteSize.x, length};
    line->size = {line->size.x, length};
  }
  SetPosition(s);
  if (engine::Object* obj = GetObject()) {
    if ((e - s).SqrLength() > 0.0f) obj->SetRotation(DirAngle(e - s));
  }
  if (Actives.size() > 0) {
    if (engine::Object* o = Actives[0].Get()) o->SetPosition(s);
  }
  if (Actives.size() > 1) {
    if (engine::Object* o = Actives[1].Get()) o->SetPosition(e);
  }
  if (m_BoxColl != nullptr) m_BoxColl->SyncTransform();
}

int OEff_Beam::ChainLength() const {
  int n = 1;
  for (const OEff_Beam* link = NextLink.Get(); link != nullptr; link = link->NextLink.Get()) ++n;
  return n;
}

// --- hits and frames ---------------------------------------------------------------------------

void OEff_Beam::CheckInterval(float deltatime) {
  if (!IsPlay || !IntervalTime.IsUse()) return;
  // Under its own lifetime the beam skips the check in the frame that would use the time up: 0.01
  // s left and a 0.016 s step gives -0.006. A caster's countdown, an unused end time or the option
  // key lifts this limit.
  const bool allowed = GetCastingTime() != nullptr || !EndTime.IsUse() || !Math::CheckBelowZero(EndTime.Now - deltatime) ||
                       HasValue(VALUE_KEY_TICK_ON_END);
  if (allowed) CheckTrigger_Collider(0);
}

void OEff_Beam::Link(OEff_Beam* next) {
  NextLink = engine::Ref<OEff_Beam>(next);
  if (next == nullptr) return;
  // The point is shared, not copied, so moving this segment's end moves the next one's start.
  next->Start = End;
  next->End = std::make_shared<EndEffPosition>(Map(), End);
  next->End->IsReflex = true;
  next->End->UseAutoAreaZonePos = true;
  next->IsPlay = true;
  ShowActive(1, false);
}

void OEff_Beam::CreateReflex(int cnt) {
  SetReflection(0);
  // Each segment spawns one successor and hands it the rest. With cnt 3 the head passes on 2, the
  // next 1, the last 0, giving a chain of four.
  ReflexCnt = cnt;
  ReflexDelay.Init(cnt > 0 ? 0.05f : 0.0f);
}

bool OEff_Beam::CheckReflex(float deltatime) {
  if (ReflexCnt <= 0) return false;
  ReflexDelay.Update(-deltatime);
  if (ReflexDelay.IsPlay()) return false;
  OMap* map = Map();
  OEff* loaded = map != nullptr ? map->Load_Eff(EffName, Ele, UnitNo) : nullptr;
  auto* next = dynamic_cast<OEff_Beam*>(loaded);
  if (next == nullptr) {
    // An effect of another type is handed back, and the count is cleared so that loading isn't
    // tried again every frame.
    if (loaded != nullptr) loaded->Remove();
    ReflexCnt = 0;
    return false;
  }
  Link(next);
  next->SetIntervalTime(GetInterval());
  if (GetCastingTime() != nullptr) {
    next->SetCastingTime(GetCastingTime());
  } else {
    // No caster's countdown to share: the segment lives out what is left of this one.
    next->CopyLifetimeOf(*this);
  }
  next->SetReflection(GetReflection() + 1);
  next->SetTriggerCB(GetTriggerCG());
  if (engine::Object* obj = GetObject()) next->SetSize(obj->LocalScale().x);
  next->ReflexCnt = ReflexCnt - 1;
  next->ReflexDelay.Init(next->ReflexCnt > 0 ? 0.05f : 0.0f);
  ReflexCnt = 0;
  next->SetLine();
  next->BattleObjBase::OnPlay(std::function<void(float, float)>{});
  return true;
}

void OEff_Beam::Proc_Beam(float deltatime, float runtime) {
  SetLine();
  const std::uint64_t serial = UseSerial();
  const bool spawned = CheckReflex(deltatime);
  // A segment spawned in this frame was already placed by CheckReflex, so its stepping starts with
  // the next frame.
  if (!StillPlaying(serial) || spawned) return;
  if (OEff_Beam* link = NextLink.Get()) link->OnUpdate(deltatime, runtime);
}

void OEff_Beam::Proc_Move(float deltatime, float runtime) {
  RotTime += deltatime;
  const float len = GetMaxTime();
  const float t = len > 0.0f ? std::clamp(RotTime / len, 0.0f, 1.0f) : 1.0f;
  // Exponential ease in and out: t = 0.25 gives about 0.0005, 0.5 gives 0.5 and 0.75 gives about
  // 0.9995, so nearly the whole turn happens around mid-life.
  const float c = t > 0.5f ? 1.0f - 0.5f * std::exp2(-20.0f * (2.0f * t - 1.0f)) : 0.5f * std::exp2(40.0f * t - 20.0f);
  const float b = RotStartAngle + RotDir * 360.0f * c;
  engine::Object* obj = GetObject();
  // The previous frame's angle, read before SetLine turns the object to the new one.
  const float p = obj != nullptr ? obj->Rotation() : 0.0f;
  OMap* map = Map();
  const engine::Vec2 edge = map != nullptr ? map->GetAreaEdgePoint(Start->TargetPos.XY(), b) : Start->TargetPos.XY();
  UnhookTarget();
  End->SetTarget(nullptr);
  End->TargetPos = {edge.x, edge.y, 0.0f};
  End->UseAutoAreaZonePos = true;
  SetLine();
  float sweep = b - p;
  // Wraps the step into -180 to 180 degrees: from 350 to 365 is 15, and from 10 to -10 first
  // becomes 340, then -20.
  sweep = sweep - 360.0f * std::floor(sweep / 360.0f);
  if (sweep > 180.0f) sweep -= 360.0f;
  const std::uint64_t serial = UseSerial();
  // Checks the whole sector between the old and new angle, so enemies between two frames' beam
  // positions are found too. Hits can end this beam, hence the serial check after it.
  CheckTrigger_Sector((End->TargetPos - Start->TargetPos).Length(), p, sweep, HasValue(kValueKeyBorrowAtk));
  if (!StillPlaying(serial)) return;
  if (OEff_Beam* link = NextLink.Get()) link->OnUpdate(deltatime, runtime);
}
