/*
 * Animates four timed boss visuals by scaling, fading or moving them from values captured earlier.
 * The charge glow takes its parts' scales once at creation, while the warning mark takes its scale
 * at each play. For the mark, flash and cloud, Proc lets the base timer run first and stops if
 * that ended the effect, then advances RunTime and derives the pose from it. The cloud stays put
 * until StartSuck is called, which has to follow OnPlay because OnPlay clears the suck state.
 */
#include "battle/effects/o_eff_boss_90001.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/boss_easing.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/renderer.h"

using engine::Vec3;
namespace E = boss_easing;

// =============================================================================================
// Charge glow
// =============================================================================================

void OEff_Boss_90001_Charge::Awake() {
  OEff_Timer::Awake();
  // Pose multiplies these stored scales, so repeated calls don't compound.
  if (auto* o = Flame.Get()) FlameScale = o->LocalScale();
  if (auto* o = Glow.Get()) GlowScale = o->LocalScale();
  if (auto* o = Ring.Get()) RingScale = o->LocalScale();
}

void OEff_Boss_90001_Charge::OnPlay() {
  RingAngle = 0.0f;
  OEff_BossCharge::OnPlay();
}

void OEff_Boss_90001_Charge::Tick(float deltatime) {
  const float a = E::Smooth(RunTime, GrowTime.x, GrowTime.y);
  // The angle is summed frame by frame because the speed changes: at a = 0.5 the default RingSpin
  // gives 540 degrees per second. Pose only applies the sum, so calling it alone resizes the ring
  // without turning it.
  RingAngle += (RingSpin.x + (RingSpin.y - RingSpin.x) * a) * deltatime;
  Pose(RunTime);
}

void OEff_Boss_90001_Charge::Pose(float t) {
  const float a = E::Smooth(t, GrowTime.x, GrowTime.y);
  const float shrink = ShrinkAt(t);
  const float flicker = std::sin((20.0f * a + 10.0f) * t);
  if (auto* o = Flame.Get()) o->SetLocalScale(FlameScale * ((1.0f + a * (FlameMax - 1.0f)) * shrink));
  // The flicker term moves the glow's size factor between 0.6 and 1.0, and faster as a grows.
  if (auto* o = Glow.Get()) o->SetLocalScale(GlowScale * ((1.0f + a * (GlowMax - 1.0f)) * (0.8f + 0.2f * flicker) * shrink));
  if (auto* o = Ring.Get()) {
    o->SetLocalScale(RingScale * ((RingMul.x + a * (RingMul.y - RingMul.x)) * shrink));
    o->SetLocalRotation(-RingAngle);
  }
}

// =============================================================================================
// Warning mark
// =============================================================================================

void OEff_Boss_90001_Warn::SetShrink(float time) {
  // The lower limit keeps the division in Proc away from zero.
  ShrinkTime = std::max(time, 0.01f);
  SetTime(time);
}

void OEff_Boss_90001_Warn::OnPlay() {
  RunTime = 0.0f;
  // Read at play, so a scale set before OnPlay becomes the full size.
  StartScale = GetObject()->LocalScale();
  OEff_Timer::OnPlay();
}

void OEff_Boss_90001_Warn::Proc(float deltatime, float runtime) {
  OEff_Timer::Proc(deltatime, runtime);
  if (!IsPlay) return;
  RunTime += deltatime;
  // With EndScale 0.46 the factor is 0.73 at half time.
  GetObject()->SetLocalScale(StartScale * (1.0f + (EndScale - 1.0f) * E::Clamp01(RunTime / ShrinkTime)));
}

// =============================================================================================
// Screen flash
// =============================================================================================

void OEff_Boss_90001_Flash::OnPlay() {
  RunTime = 0.0f;
  auto* plate = Plate.Get();
  auto* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine());
  if (plate != nullptr && cam != nullptr && !plate->sprite.empty()) {
    // orthographicSize is half the view height, and 1.1 adds a margin: size 5 gives a height of
    // 11. Dividing by the sprite's own size below turns that into a scale.
    const float h = 2.0f * cam->camera.orthographicSize * 1.1f;
    const float w = cam->camera.Aspect() * h;
    const engine::Vec2 own = plate->spriteSize;
    plate->GetObject()->SetLocalScale({w / std::max(own.x, 0.001f), h / std::max(own.y, 0.001f), 1.0f});
  }
  SetAlpha(StartAlpha);
  OEff_Timer::OnPlay();
}

void OEff_Boss_90001_Flash::Proc(float deltatime, float runtime) {
  OEff_Timer::Proc(deltatime, runtime);
  if (!IsPlay) return;
  RunTime += deltatime;
  SetAlpha(StartAlpha * (1.0f - E::Clamp01(RunTime / std::max(FadeTime, 0.01f))));
}

void OEff_Boss_90001_Flash::SetAlpha(float a) {
  if (auto* plate = Plate.Get()) plate->color.a = a;
}

// =============================================================================================
// Landing cloud
// =============================================================================================

void OEff_Boss_90001_FallLand::Awake() {
  OEff_Timer::Awake();
  const auto renderers = GetObject()->GetComponentsInChildren<engine::render::Renderer>(true);
  BaseLayer = renderers.empty() ? std::string("LowEff") : renderers.front()->sortingLayerName;
}

void OEff_Boss_90001_FallLand::SetLayer(const std::string& layer) {
  for (auto* r : GetObject()->GetComponentsInChildren<engine::render::Renderer>(true)) r->sortingLayerName = layer;
}

void OEff_Boss_90001_FallLand::OnPlay() {
  IsSuck = false;
  // Undoes the "Eff" layer that StartSuck may have left from an earlier play.
  SetLayer(BaseLayer);
  OEff_Timer::OnPlay();
}

void OEff_Boss_90001_FallLand::StartSuck(Vec3 to, float time) {
  IsSuck = true;
  SetLayer("Eff");
  StartPos = GetPosition();
  EndPos = to;
  StartScale = GetObject()->LocalScale();
  RunTime = 0.0f;
  SuckTime = std::max(time, 0.01f);
}

void OEff_Boss_90001_FallLand::Proc(float deltatime, float runtime) {
  OEff_Timer::Proc(deltatime, runtime);
  if (!IsPlay || !IsSuck) return;
  RunTime += deltatime;
  const float t = E::Clamp01(RunTime / SuckTime);
  // Squared time makes the cloud accelerate: at half time it has covered a quarter of the way,
  // while its scale, which changes evenly, is already at 0.6 by default.
  SetPosition(StartPos + (EndPos - StartPos) * (t * t));
  GetObject()->SetLocalScale(StartScale * (1.0f + (SuckScale - 1.0f) * t));
}
