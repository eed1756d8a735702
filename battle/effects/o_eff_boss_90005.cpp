/*
 * Sizes the lights of a charge from animation time alone, so a pose can be set in any order
 * without stored progress. SetPose places each light and asks LightValue for its size.
 */
#include "battle/effects/o_eff_boss_90005.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"

namespace E = boss_easing;

void OEff_Boss_90005_Charge::OnPlay() {
  OEff_BossCharge::OnPlay();
  HideParts(Lights);
}

float OEff_Boss_90005_Charge::LightValue(std::size_t i, float t, float length, bool roaring, bool attacking,
                                         float slamTime) const {
  const bool jet = i <= 3;
  if (roaring) {
    // The smaller of rise and remaining fall forms a peak: jets reach 1.3 at 0.33 seconds and are
    // gone at 1.17.
    if (jet) return JetScale * std::min(E::Ramp(JetTime.x, JetTime.y, t), 1.0f - E::Ramp(JetTime.y, JetTime.z, t));
    return std::min(E::Ramp(GlowTime.x, GlowTime.y, t), 1.0f - E::Ramp(GlowTime.y, GlowTime.z, t));
  }
  if (attacking) {
    if (jet) {
      // Starts from 1, the size at which the cast ends, so the strike takes over without a jump.
      if (t < Burst.x) return 1.0f + (BurstScale - 1.0f) * E::Ramp(0.0f, Burst.x, t);
      return BurstScale * (1.0f - E::Ramp(Burst.x, Burst.y, t));
    }
    return 1.0f - E::Ramp(slamTime, GlowEnd, t);
  }
  if (i <= 1) return E::Ramp(Jets.y, length, t);
  if (i <= 3) return E::Ramp(Jets.x, length, t);
  if (i == 4) return E::Ramp(Chest.x, Chest.y, t);
  return E::Ramp(Eyes.x, Eyes.y, t);
}

void OEff_Boss_90005_Charge::SetPose(std::span<const engine::Vec3> positions, float t, float length, bool roaring,
                                     bool attacking, float slamTime) {
  for (std::size_t i = 0; i < Lights.size(); ++i) {
    engine::Object* light = Lights[i].Get();
    if (light == nullptr) continue;
    // A light without a given position keeps its place but is still resized.
    if (i < positions.size()) light->SetPosition(positions[i]);
    const float e = LightValue(i, t, length, roaring, attacking, slamTime);
    // Jets thin out more slowly than they shorten: e = 0.25 gives half the width and a quarter of
    // the length. The clamp keeps the root's argument from being negative.
    light->SetLocalScale(i <= 3 ? engine::Vec3{std::sqrt(std::max(e, 0.0f)), e, 1.0f} : engine::Vec3{e, e, e});
  }
}
