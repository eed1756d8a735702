/*
 * Keeps the charge's own clock and runs a requested shrink frame by frame through the ShrinkBy
 * hook, while ShrinkAt only computes a factor for callers to apply.
 */
#include "battle/effects/o_eff_boss_charge.h"

#include <algorithm>

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"

void OEff_BossCharge::OnPlay() {
  RunTime = 0.0f;
  ShrinkEndTime = std::numeric_limits<float>::max();
  ShrinkLeft = 0.0f;
  Pose(0.0f);
  OEff_Timer::OnPlay();
}

void OEff_BossCharge::Proc(float deltatime, float runtime) {
  OEff_Timer::Proc(deltatime, runtime);
  if (!IsPlay) return;
  RunTime += deltatime;
  Tick(deltatime);
  if (ShrinkLeft > 0.0f) {
    // Factors compound into a straight line: with 0.5 s left and 0.1 s frames, 0.8 then 0.75
    // leaves 0.6 of the size. A frame longer than the rest gives 0.
    const float k = boss_easing::Clamp01(1.0f - deltatime / ShrinkLeft);
    ShrinkLeft -= deltatime;
    ShrinkBy(k);
  }
}

void OEff_BossCharge::Shrink(float time) {
  ShrinkLeft = time;
  SetTime(time);
}

float OEff_BossCharge::ShrinkAt(float t) const {
  // Far from the end the quotient is huge; held to 1 it leaves the size alone.
  return boss_easing::Clamp01((ShrinkEndTime - t) / std::max(ShrinkTime, 0.01f));
}

void OEff_BossCharge::HideParts(std::span<const engine::Ref<engine::Object>> parts) {
  for (const auto& p : parts)
    if (auto* o = p.Get()) o->SetLocalScale(engine::Vec3{0.0f, 0.0f, 0.0f});
}
