/*
 * Grows a straight-flying effect from scale zero; SetData clears ScaleSpeed, so the owner sets it
 * after SetData.
 */
#include "battle/effects/o_eff_liu_bei_pulse_wave.h"

#include "engine/core/object.h"

void OEff_Liu_Bei_PulseWave::SetData(const Args& args) {
  OEff_Move::SetData(args);
  ScaleSpeed = 0.0f;
}

void OEff_Liu_Bei_PulseWave::OnPlay() {
  if (engine::Object* o = GetObject()) o->SetLocalScale(engine::Vec3{});
  OEff_Move::OnPlay();
}

void OEff_Liu_Bei_PulseWave::Proc(float deltatime, float runtime) {
  if (engine::Object* o = GetObject()) {
    const float g = ScaleSpeed * deltatime;
    o->SetLocalScale(o->LocalScale() + engine::Vec3{g, g, g});
  }
  // Called directly, so the flight needs no move type and ignores a step callback.
  Proc_Angle(deltatime, runtime);
}
