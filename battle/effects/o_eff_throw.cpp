/*
 * Moves an effect from its start to TargetPos by distance flown, with one curve giving both its
 * growth and its lift. SetData clears the end routine, so owners set it afterwards; the target
 * must be set before OnPlay, whose PlayInit measures the flight and installs Proc_Move as the
 * step.
 */
#include "battle/effects/o_eff_throw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/line_renderer.h"
#include "user/util/utile_class_math.h"

OEff_Throw::OEff_Throw() : curve(DefaultCurve()) {}

engine::Curve OEff_Throw::DefaultCurve() {
  // Rises to 0.3 at two thirds of the flight and falls back to 0 at the landing.
  return engine::Curve({{0.0f, 0.0f, 2.0f, 0.6495537f}, {0.66f, 0.3f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.1687348f, 0.0f}});
}

void OEff_Throw::SetData(const Args& args) {
  BaseScale = 1.0f;
  if (engine::render::TrailRenderer* t = Trail.Get()) t->SetEnabled(false);
  MoveEndCB = nullptr;
  OEff::SetData(args);
}

void OEff_Throw::OnPlay() {
  if (engine::render::TrailRenderer* t = Trail.Get()) {
    t->SetEnabled(true);
    t->Clear();
  }
  PlayInit();
  OEff::OnPlay();
}

void OEff_Throw::SetBaseScale(float scale) {
  if (engine::Object* obj = GetObject()) obj->SetLocalScale({scale, scale, scale});
  BaseScale = scale;
}

void OEff_Throw::PlayInit() {
  StartPos = GetPosition();
  const engine::Vec3 diff = TargetPos - StartPos;
  MoveTime.Init(diff.Length());
  SetProcCB([this](float d, float r) { Proc_Move(d, r); });
  // Start and target on one spot give no direction, so Dir stays zero instead of being normalized.
  Dir = diff.Length() < 0.00001f ? engine::Vec3{} : diff.Normalized();
}

float OEff_Throw::GetAngle() const { return Utile_Class_Math::GetAngle_Z(StartPos, TargetPos); }

void OEff_Throw::Proc_Move(float deltatime, float runtime) {
  (void)runtime;
  if (!MoveTime.IsEnd()) {
    MoveTime.Update(-(Speed * deltatime));
    const float D = MoveTime.Max;
    const float flown = D - MoveTime.Now;
    const float len = Utile_Class_Math::CheckBelowZero(D) ? 1.0f : D;
    const float t = std::clamp(flown / len, 0.0f, 1.0f);
    const float h = curve.Evaluate(t) + (TargetPos.z - StartPos.z);
    if (engine::Object* obj = GetObject()) obj->SetLocalScale({BaseScale + h, BaseScale + h, BaseScale + h});
    // The lift depends on how far sideways the flight goes: over 10 units along x, h = 0.3 raises
    // y by 3, while a flight straight along y gets none.
    SetPosition({StartPos.x + (TargetPos.x - StartPos.x) * t,
                 StartPos.y + (TargetPos.y - StartPos.y) * t + h * std::fabs(Dir.x) * D, StartPos.z});
    if (!MoveTime.IsEnd()) return;
  }
  if (MoveEndCB) {
    // A copy runs because the routine may replace MoveEndCB during the call.
    EffCallback cb = MoveEndCB;
    cb(this);
  }
}
