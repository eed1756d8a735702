/*
 * Flies the blade one straight step per frame, cutting the step at the flight limit and splitting
 * it in two where it meets a side of the area. Move listeners run after the bounce and again after
 * the full step; they may end the blade, so playing is checked after both calls. SetData clears
 * the per-use options, so flight limit, growth and trail are to be set after it.
 */
#include "battle/effects/o_eff_diao_chan_atk.h"

#include <algorithm>
#include <vector>

#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

using Math = Utile_Class_Math;

void OEff_Diao_Chan_Atk::SetData(const Args& args) {
  if (engine::render::TrailRenderer* t = WindRoad.Get()) {
    t->Clear();
    t->SetEnabled(false);
  }
  MoveScaleUP = 0.0f;
  MoveScaleDis = 0.0f;
  PlayTime = 0.0f;
  ReflectionWait = 0.0f;
  FlyLimit = 0.0f;
  FlyDis = 0.0f;
  IsWallRemove = true;
  InitMoveCB();
  OEff_Move::SetData(args);
  MoveLimit.Use = false;
}

void OEff_Diao_Chan_Atk::SetWindRoad(float width) {
  engine::render::TrailRenderer* t = WindRoad.Get();
  if (t == nullptr) return;
  t->widthMultiplier = width;
  t->Clear();
  t->SetEnabled(true);
}

void OEff_Diao_Chan_Atk::SetMoveScaleUP(float up) {
  MoveScaleUP = up;
  MoveScaleDis = 0.0f;
  const engine::Object* o = GetObject();
  // Growth is measured from the scale at this moment, so a scale set later is overwritten on the
  // next step.
  MoveScaleBase = o != nullptr ? o->LocalScale().x : 1.0f;
}

void OEff_Diao_Chan_Atk::CallMoveCBs() {
  if (MoveCB.empty()) return;
  // A listener may add or drop listeners: walk a copy.
  const std::vector<MoveCallback> cbs = MoveCB;
  const std::uint64_t serial = UseSerial();
  for (const MoveCallback& cb : cbs) {
    if (!StillPlaying(serial)) return;
    if (cb) cb(this);
  }
}

void OEff_Diao_Chan_Atk::Proc_Dir(float delta, float run) {
  (void)run;
  // The end check is skipped only when wall removal is off and a flight limit exists to end the
  // blade instead.
  if ((IsWallRemove || FlyLimit <= 0.0f) && Check_MoveEnd()) return;
  const std::uint64_t serial = UseSerial();
  PlayTime += delta;
  if (ReflectionWait > 0.0f) ReflectionWait -= delta;
  engine::Vec3 s = GetPosition();
  float step = Speed * delta;
  bool flyEnd = false;
  if (FlyLimit > 0.0f) {
    const float left = std::max(FlyLimit - FlyDis, 0.0f);
    // With a limit of 10 and 9.8 flown, a step of 0.5 is cut to 0.2, so the blade stops on the
    // limit.
    step = std::min(step, left);
    flyEnd = Math::CheckBelowZero(left - step);
    FlyDis += step;
  }
  engine::Vec3 next = s + Dir * step;
  OMap* map = Map();
  if (map != nullptr && Reflection[0] > 0 && PlayTime >= ReflectionStartTime && ReflectionWait <= 0.0f) {
    engine::Vec2 c;
    const int side = map->Check_CrossArea(s.XY(), next.XY(), 0, c, true, true, true, true, false);
    if (side != 0) {
      SetPosition(engine::Vec3{c.x, c.y, s.z});
      CreateTrail(s);
      const engine::Vec2 n = OMap::Get_AreaDir_Normalized(side);
      const engine::Vec3 old = Dir;
      const engine::Vec2 d = Dir.XY();
      // Mirrors the direction at the side: (0.6, 0.8) against normal (0, -1) gives dn = -0.8 and
      // the new direction (0.6, -0.8).
      const float dn = d.x * n.x + d.y * n.y;
      const engine::Vec2 r = engine::Vec2{d.x - 2.0f * dn * n.x, d.y - 2.0f * dn * n.y}.Normalized();
      Dir = {r.x, r.y, 0.0f};
      SetNextReflextion();
      ReflectionWait = ReflectionCoolTime;
      CallMoveCBs();
      if (!StillPlaying(serial)) return;
      const float rest = std::max(step - (s.XY() - c).Length(), 0.0f);
      // Starts the rest of the step slightly back along the old direction, off the side itself. A
      // step of 0.5 that hit after 0.2 has 0.3 left.
      s = engine::Vec3{c.x, c.y, s.z} - old * 0.001f;
      next = s + Dir * rest;
    }
  }
  SetPosition(next);
  CreateTrail(s);
  CallMoveCBs();
  if (!StillPlaying(serial)) return;
  if (MoveScaleUP > 0.0f) {
    MoveScaleDis += step;
    // Grows linearly with distance: base 1 and rate 0.1 give 1.5 after 5 units.
    const float k = MoveScaleBase * (1.0f + MoveScaleUP * MoveScaleDis);
    if (engine::Object* o = GetObject()) o->SetLocalScale(engine::Vec3{k, k, k});
  }
  if (flyEnd) Remove();
}
