/*
 * Poses two effects by formula from points and times set by the caller. The charge derives each
 * steam puff from the animation time alone and keeps nothing between calls. The shot lets the
 * throw move the object, then draws the dumpling on its own line from Mouth to Contact, shaped by
 * the distance flown and the distance left. Both points must be set before OnPlay, which measures
 * the flight and makes the first pose.
 */
#include "battle/effects/o_eff_boss_90006.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"

using engine::Vec3;
namespace E = boss_easing;

namespace {
constexpr float kPi = 3.14159265f;

/// The world centre of a sprite's drawn rectangle.
Vec3 BoundsCentre(const engine::render::SpriteRenderer& sprite, float z) {
  const auto b = sprite.Bounds();
  return {b.x + b.width * 0.5f, b.y + b.height * 0.5f, z};
}
}  // namespace

// =============================================================================================
// Steam of the cast
// =============================================================================================

void OEff_Boss_90006_Charge::OnPlay() {
  HideParts(Puffs);
  OEff_BossCharge::OnPlay();
}

void OEff_Boss_90006_Charge::SetSteam(Vec3 basket, float t) {
  const std::size_t n = Puffs.size();
  const Vec3 q = GetPosition();
  const float y = GetObject()->LocalScale().y;
  const bool inside = t >= SteamTime.x && t < SteamTime.y;
  for (std::size_t i = 0; i < n; ++i) {
    engine::Object* puff = Puffs[i].Get();
    if (puff == nullptr) continue;
    if (!inside) {
      puff->SetLocalScale({0.0f, 0.0f, 0.0f});
      continue;
    }
    // Spreads the puffs evenly over the cycle: with three puffs, t = 0.45 and Cycle = 0.9 the
    // phases are 0.5, 0.83 and 1.17, and the last wraps to 0.17.
    const float phase = static_cast<float>(i) / static_cast<float>(n) + t / std::max(Cycle, 0.01f);
    const float c = E::Clamp01(phase - std::floor(phase));
    // Zero at both ends of the rise, so a puff has no size when it jumps from the effect back to
    // the basket.
    const float s = std::sin(c * kPi);
    const float w = std::sin(c * 2.0f * kPi + static_cast<float>(i));
    puff->SetPosition(basket + (q - basket) * c + Vec3{Arc.x * w * y, Arc.y * s * y, 0.0f});
    const float k = s * (PuffScale.x + (PuffScale.y - PuffScale.x) * c);
    puff->SetLocalScale({k, k, k});
  }
}

// =============================================================================================
// The dumpling shot
// =============================================================================================

void OEff_Boss_90006_Atk::OnPlay() {
  Launch = GetPosition();
  Released = false;
  Progress = Drive = 0.0f;
  // A short throw is measured against GrowDistance and ends below full progress: 2 units out of
  // 3.1 give about 0.65.
  FlightDistance = std::max(GrowDistance, Vec3::Distance(Launch, Contact));
  Flash = GetObject()->Find("Pack_1_Circle_Burst");
  Steam = GetObject()->Find("pt_steam");
  if (engine::Object* f = Flash.Get()) f->SetActive(false);
  if (engine::Object* s = Steam.Get()) {
    s->SetActive(false);
    for (auto* ps : engine::render::ParticleSystemComponent::AllSystems(*s))
      ps->system.main.simulationSpace = engine::render::SimulationSpace::Local;
  }
  if (auto* d = Dumpling.Get()) d->GetObject()->SetActive(false);
  OEff_Throw::OnPlay();
  // ResizeDumpling divides this by the current scale, so a later change of the object's scale
  // leaves the dumpling's size alone.
  FlightScale = std::fabs(GetObject()->LossyScale().y);
  ResizeDumpling();
}

void OEff_Boss_90006_Atk::Proc(float deltatime, float runtime) {
  OEff_Throw::Proc(deltatime, runtime);
  if (IsPlay) ResizeDumpling();
}

void OEff_Boss_90006_Atk::ResizeDumpling() {
  const Vec3 pos = GetPosition();
  Progress = std::max(Progress, E::Clamp01(Vec3::Distance(Launch, pos) / std::max(FlightDistance, 0.01f)));
  const float v = std::max(Speed, 0.01f);
  const float T = std::min(Vec3::Distance(Launch, Contact) / v, 0.2f);
  // At speed 10 with 1 unit left, 0.1 s of the 0.2 s window remains and Drive is 0.5.
  Drive = std::max(Drive, E::Clamp01(1.0f - (Vec3::Distance(pos, Contact) / v) / std::max(T, 0.0001f)));
  const float d = std::pow(1.0f - Progress, 5.0f);
  const float worldY = std::max(std::fabs(GetObject()->LossyScale().y), 0.001f);
  engine::render::SpriteRenderer* sprite = Dumpling.Get();
  engine::Object* dumpling = sprite != nullptr ? sprite->GetObject() : nullptr;
  Vec3 p = pos;
  if (dumpling != nullptr) {
    const float g = GrowScale.x * 1.38f;
    // The weights add up to 1, so size runs from 0.22 * 1.38 = 0.30 to 1.15 * 1.32 = 1.52, before
    // the scale ratio.
    const float k = E::Clamp01(Drive * 0.22f + (1.0f - d) * 0.29f + Progress * 0.49f);
    const float size = FlightScale / worldY * (g + (GrowScale.y * EndBoost - g) * k);
    dumpling->SetLocalScale({size, size, size});
    const float r = E::Clamp01(Progress * 0.31f + (1.0f - d) * 0.49f + Drive * Drive * 0.2f);
    dumpling->SetLocalRotation(-360.0f * (r + Progress));
    const Vec3 at = Mouth + (Contact - Mouth) * r;
    // The bounds depend on size, rotation and place, so all three are set before the offset is
    // measured.
    dumpling->SetPosition(at);
    // The sprite's visual centre, not its pivot, sits on the point.
    const Vec3 off = BoundsCentre(*sprite, at.z) - at;
    dumpling->SetPosition(at - off);
    p = BoundsCentre(*sprite, at.z);
  }
  if (engine::Object* f = Flash.Get()) f->SetPosition(Mouth);
  if (engine::Object* steam = Steam.Get()) {
    const float rise = Mouth.y - p.y;
    // Capping at 0.78 of the rise turns the steam off when the dumpling is not below the mouth, so
    // the division by rise is not reached with zero.
    const float s = std::min((Drive * 0.38f + 0.26f) * FlightScale, 0.78f * rise);
    const bool on = s > 0.001f;
    if (on) {
      const float o = E::Clamp01(s * 0.5f / rise);
      steam->SetPosition(p + (Mouth - p) * o);
      const float k = s / worldY;
      steam->SetLocalScale({k, k, k});
    }
    if (steam->ActiveSelf() != on) steam->SetActive(on);
  }
  // The parts are switched on after their first pose, so they don't show at an old place.
  if (!Released) {
    Released = true;
    if (engine::Object* f = Flash.Get()) f->SetActive(true);
    if (dumpling != nullptr) dumpling->SetActive(true);
  }
}
