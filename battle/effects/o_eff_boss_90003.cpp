/*
 * Poses three wind effects by elapsed time: a charge scaled over cast or strike, a blade that
 * widens in flight and a gust that parts in two. The charge receives its time through SetPose,
 * while blade and gust add up their own age in Proc, after the base step and only while IsPlay
 * holds. The gust's age restarts in OnPlay, the blade's in SetWind.
 */
#include "battle/effects/o_eff_boss_90003.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"

using engine::Vec2;
using engine::Vec3;
namespace E = boss_easing;

// =============================================================================================
// Charge
// =============================================================================================

void OEff_Boss_90003_Charge::OnPlay() {
  // SetPose multiplies this stored scale, not the current one, so repeated poses don't compound.
  // It has to be read before the first pose overwrites the local scale.
  StartScale = GetObject()->LocalScale();
  if (auto* trail = Sweep.Get()) {
    trail->emitting = false;
    trail->Clear();
  }
  SetPose(0.0f, false);
  OEff_Boss_90001_Charge::OnPlay();
}

void OEff_Boss_90003_Charge::SetPose(float t, bool isAttack) {
  if (auto* motes = Motes.Get()) motes->SetActive(!isAttack && t >= MoteTime);
  if (auto* trail = Sweep.Get()) trail->emitting = isAttack && t >= SweepStart;
  float factor = 0.0f;
  if (isAttack) {
    // With the defaults, t = 0.5 gives a factor of 0.5 + 0.5 * 0.5 = 0.75. A zero SweepTime holds
    // the charge at SweepScale.
    const float share = SweepTime == 0.0f ? 0.0f : E::Clamp01(t / SweepTime);
    factor = SweepScale + (1.0f - SweepScale) * share;
  } else {
    factor = GlowTime == 0.0f ? 0.0f : E::Smooth(t, 0.0f, GlowTime);
  }
  GetObject()->SetLocalScale(StartScale * factor);
  if (auto* sweep = GetObject()->Find("Pack_Sweep")) sweep->SetActive(isAttack && t >= 0.9f && t < 1.0333333f);
}

// =============================================================================================
// Wind blade
// =============================================================================================

void OEff_Boss_90003_Atk::SetWind(Vec3 direction) {
  OpenAge = 0.0f;
  ShapeWind(direction);
}

void OEff_Boss_90003_Atk::Proc(float deltatime, float runtime) {
  const Vec3 before = GetPosition();
  OEff_Move::Proc(deltatime, runtime);
  if (!IsPlay) return;
  OpenAge += deltatime;
  ShapeWind(GetPosition() - before);
}

void OEff_Boss_90003_Atk::ShapeWind(Vec3 d) {
  engine::Object* blade = Blade.Get();
  if (blade == nullptr) return;
  // A step without movement in the plane has no heading, so the last rotation stays. Straight down
  // is 0 degrees, straight right is 90.
  if (d.x != 0.0f || d.y != 0.0f) {
    GetObject()->SetLocalRotation(std::atan2(d.x, -d.y) * 180.0f / std::numbers::pi_v<float>);
  }
  const float T = std::max(OpenTime, FlightGrow);
  const float a = T == 0.0f ? 0.0f : E::Clamp01(OpenAge / T);
  const float y = 0.174f - 0.394f * a;
  // The siblings move by the blade's own change in height, which keeps their offset to it. This
  // must be taken before the blade is moved; a second call at the same age shifts nothing.
  const float change = y - blade->LocalPosition().y;
  for (engine::Object* child : GetObject()->Children()) {
    if (child != blade) child->SetLocalPosition(child->LocalPosition() + Vec3{0.0f, change, 0.0f});
  }
  blade->SetLocalPosition({-0.09f, y, 0.0f});
  // The larger of each pair wins per axis: the defaults open from 212 x 43 to 282 x 56 pixels.
  const Vec2 p{std::max(Closed.x, StartWind.x), std::max(Closed.y, StartWind.y)};
  const Vec2 q{std::max(Open.x, EndWind.x), std::max(Open.y, EndWind.y)};
  const Vec2 size = p + (q - p) * a;
  const float k = WindScale * BodyHeight.x / BodyHeight.y;
  Vec2 own{1.0f, 1.0f};
  if (auto* wind = Wind.Get()) own = wind->spriteSize;
  // Dividing by the sprite's own size makes the result independent of the artwork; the floor of
  // 0.001 prevents a division by zero.
  blade->SetLocalScale({size.x * k * 0.94f / std::max(own.x, 0.001f), size.y * k * 1.14f / std::max(own.y, 0.001f), 1.0f});
}

// =============================================================================================
// Split wind
// =============================================================================================

void OEff_Boss_90003_Hit::OnPlay() {
  SplitAge = 0.0f;
  Pose();
  OEff_Timer::OnPlay();
}

void OEff_Boss_90003_Hit::Proc(float deltatime, float runtime) {
  OEff_Timer::Proc(deltatime, runtime);
  if (!IsPlay) return;
  SplitAge += deltatime;
  Pose();
}

void OEff_Boss_90003_Hit::Pose() {
  // Halfway through SplitTime the halves sit 0.317 + 0.24 = 0.557 to either side, 0.0865 up,
  // tilted 16.5 degrees and half transparent. A zero SplitTime leaves them together and opaque.
  const float a = SplitTime == 0.0f ? 0.0f : E::Clamp01(SplitAge / SplitTime);
  const float dx = StartOffset + a * Spread.x;
  const float dy = a * Spread.y;
  if (auto* l = Left.Get()) {
    l->GetObject()->SetLocalPosition({-dx, dy, 0.0f});
    l->GetObject()->SetLocalRotation(a * SplitAngle);
    l->color = {1.0f, 1.0f, 1.0f, 1.0f - a};
  }
  if (auto* r = Right.Get()) {
    r->GetObject()->SetLocalPosition({dx, dy, 0.0f});
    r->GetObject()->SetLocalRotation(-a * SplitAngle);
    r->color = {1.0f, 1.0f, 1.0f, 1.0f - a};
  }
}
