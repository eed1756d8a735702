/*
 * Zeroes the glow's scale before the base play runs, then lets SetPose size it from a time the
 * caller supplies rather than from the effect's own clock.
 */
#include "battle/effects/o_eff_boss_90010.h"

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"

namespace E = boss_easing;

void OEff_Boss_90010_Charge::OnPlay() {
  GetObject()->SetLocalScale({0.0f, 0.0f, 0.0f});
  OEff_BossCharge::OnPlay();
}

void OEff_Boss_90010_Charge::SetPose(engine::Vec3 position, engine::Vec3 scale, float t, bool roaring) {
  // The fall starts at GlowTime.y, where the rise ends.
  const float a = roaring ? E::Ramp(GlowTime.x, GlowTime.y, t) * (1.0f - E::Ramp(GlowTime.y, GlowTime.z, t)) : E::Ramp(0.0f, ChargeRise, t);
  SetPosition(position);
  GetObject()->SetLocalScale(scale * (a * ChargeScale));
}

void OEff_Boss_90010_Charge::ShrinkBy(float k) { GetObject()->SetLocalScale(GetObject()->LocalScale() * k); }
