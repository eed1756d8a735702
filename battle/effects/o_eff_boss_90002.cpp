/*
 * Poses a spinning charge visual and a ring of paper sprites circling an ellipse. The charge
 * advances with its own run time through Tick. The ring is hidden by OnPlay and then posed
 * entirely from the time passed to SetAttackTime, so the same time gives the same picture.
 */
#include "battle/effects/o_eff_boss_90002.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"

namespace E = boss_easing;

// =============================================================================================
// Spinning charge
// =============================================================================================

void OEff_Boss_90002_Charge::Awake() {
  OEff_Timer::Awake();
  if (auto* o = Spin.Get()) SpinScale = o->LocalScale();
}

void OEff_Boss_90002_Charge::OnPlay() {
  SpinAngle = 0.0f;
  OEff_BossCharge::OnPlay();
}

void OEff_Boss_90002_Charge::Tick(float deltatime) {
  const float a = E::Smooth(RunTime, GrowTime.x, GrowTime.y);
  // Summed per frame because the speed changes with a; Pose then only applies the angle.
  SpinAngle += (SpinSpeed.x + (SpinSpeed.y - SpinSpeed.x) * a) * deltatime;
  Pose(RunTime);
}

void OEff_Boss_90002_Charge::Pose(float t) {
  engine::Object* spin = Spin.Get();
  if (spin == nullptr) return;
  const float a = E::Smooth(t, GrowTime.x, GrowTime.y);
  const float shrink = ShrinkAt(t);
  spin->SetLocalScale(SpinScale * ((SpinMul.x + a * (SpinMul.y - SpinMul.x)) * shrink));
  spin->SetLocalRotation(-SpinAngle);
}

// =============================================================================================
// Talisman ring
// =============================================================================================

void OEff_Boss_90002_TalismanRing::Awake() {
  OEff_Timer::Awake();
  Papers.clear();
  for (engine::Object* child : GetObject()->Children()) {
    // Only direct children whose names start with "Paper" and that carry a sprite join the ring,
    // in child order.
    if (!std::string_view(child->Name()).starts_with("Paper")) continue;
    if (auto* r = child->GetComponent<engine::render::SpriteRenderer>()) Papers.push_back(r);
  }
}

void OEff_Boss_90002_TalismanRing::OnPlay() {
  if (auto* c = Circle.Get()) c->color = {0.0f, 0.0f, 0.0f, 0.0f};
  for (auto* p : Papers) p->color = {0.0f, 0.0f, 0.0f, 0.0f};
  OEff_Timer::OnPlay();
}

void OEff_Boss_90002_TalismanRing::SetAttackTime(float time) {
  const float f = Fps * time;
  // Fade-in times the inverse of fade-out, both measured in frames (Fps * time).
  const float alpha = E::Smooth(f, PaperIn.x, PaperIn.y) * (1.0f - E::Smooth(f, PaperOut.x, PaperOut.y));
  if (auto* c = Circle.Get()) c->color = {RingColor.r, RingColor.g, RingColor.b, RingColor.a * alpha};
  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  const std::size_t n = Papers.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Spaces the papers evenly, so four sit a quarter turn apart, and turns them once per
    // PaperCycle frames. The lower limit of 1 avoids dividing by zero.
    const float angle = (f - PaperIn.x) * kTau / std::max(PaperCycle, 1.0f) + kTau * static_cast<float>(i) / static_cast<float>(n);
    engine::render::SpriteRenderer* p = Papers[i];
    p->GetObject()->SetLocalPosition({std::cos(angle) * Radius.x, -std::sin(angle) * Radius.y, 0.0f});
    // Height.y applies where the sine is 1, which is the lowest point of the ellipse because y is
    // negated above. With Height.y the larger, lower papers look nearer.
    const float h = Height.x + E::Clamp01((std::sin(angle) + 1.0f) / 2.0f) * (Height.y - Height.x);
    p->GetObject()->SetLocalScale({h * PaperAspect, h, 1.0f});
    p->color = {PaperColor.r, PaperColor.g, PaperColor.b, PaperColor.a * alpha};
  }
}
