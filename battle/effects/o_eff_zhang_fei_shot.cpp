/*
 * Keeps the fan's picture and its hit area in step. SetArc writes the angle into the bullet
 * emitter and SetDis writes the reach into the object's scale; the hit test reads both back from
 * there.
 */
#include "battle/effects/o_eff_zhang_fei_shot.h"

#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
constexpr float kDeg2Rad = 0.017453292f;
}  // namespace

float OEff_Zhang_Fei_Shot::GetArcSize() const {
  if (const engine::render::ParticleSystemComponent* b = Bullet.Get()) return b->system.shape.arc;
  return m_Arc;
}

void OEff_Zhang_Fei_Shot::SetArc(float size) {
  m_Arc = size;
  if (engine::render::ParticleSystemComponent* b = Bullet.Get()) {
    b->system.shape.arc = size;
    // Puts half the arc on either side of 180 degrees: size 60 gives 150, and 150 + 60 = 210.
    b->system.shape.rotation.z = 180.0f - size * 0.5f;
  }
  if (engine::render::ParticleSystemComponent* s = Shot.Get()) {
    const float deg = Utile_Class_Math::Get_RandomStatic(Rand(), -90.0f - size * 0.5f, -90.0f + size * 0.5f);
    s->system.main.startRotation = engine::render::FloatRange::Constant(deg * kDeg2Rad);
  }
}

void OEff_Zhang_Fei_Shot::SetDis(float size) {
  if (engine::Object* o = GetObject()) o->SetLocalScale({size, size, size});
}

int OEff_Zhang_Fei_Shot::CheckTrigger_Collider(int MaxCnt) {
  (void)MaxCnt;
  const engine::Object* o = GetObject();
  if (o == nullptr) return 0;
  const float a = GetArcSize();
  // The start angle is half an arc before the rotation: rotation 90 with arc 60 covers 60 to 120.
  return CheckTrigger_Sector(o->LocalScale().y, o->Rotation() - a * 0.5f, a, true);
}
