/*
 * Drives a five-soldier formation through gathering, rush and aftermath, all drawn by one function
 * from a frame number. Gather fixes the launch point, and Rush measures the way to the bunker and
 * sets the speed; from then on each movement step turns the distance covered into a frame. Remove
 * doubles as the arrival: a valid hit starts the After count and calls back, and Proc then plays
 * the fade and removes the effect for real. IsMoving and After together tell DrawFormation which
 * phase it is in, so they must be set before it is called.
 */
#include "battle/effects/o_eff_boss_90004.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/effects/boss_easing.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/physics/world.h"

using engine::Vec3;
namespace E = boss_easing;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Gives an empty reference when the parent, the child or the component is absent, so users test
// Get() before drawing.
template <typename T>
engine::Ref<T> Part(engine::Object* parent, const std::string& name) {
  engine::Object* o = parent != nullptr ? parent->FindChild(name) : nullptr;
  return engine::Ref<T>(o != nullptr ? o->GetComponent<T>() : nullptr);
}
}  // namespace

void OEff_Boss_90004_Troop::Awake() {
  OEff_Move::Awake();
  for (std::size_t i = 0; i < Formation.size(); ++i) {
    Soldier& s = Formation[i];
    engine::Object* root = GetObject()->FindChild("Soldier" + std::to_string(i));
    s.Root = engine::Ref<engine::Object>(root);
    // A soldier without a root stays unbound, and DrawFormation skips it.
    if (root == nullptr) continue;
    s.Group = engine::Ref<engine::render::SortingGroup>(root->GetComponent<engine::render::SortingGroup>());
    s.Stand = Part<engine::render::SpriteRenderer>(root, "Stand");
    s.Rush = Part<engine::render::SpriteRenderer>(root, "Rush");
    s.Dust = Part<engine::render::ParticleSystemComponent>(root, "Dust");
  }
}

// =============================================================================================
// Play, step and removal
// =============================================================================================

void OEff_Boss_90004_Troop::OnPlay() {
  OEff_Move::OnPlay();
  // These resets must precede Gather below: DrawFormation poses the gathering only while IsMoving
  // is false and After is negative.
  IsMoving = IsStep = false;
  After = -1.0f;
  SetProcCB(nullptr);
  GetObject()->SetLocalRotation(0.0f);
  for (std::size_t i = 0; i < Formation.size(); ++i) {
    Soldier& s = Formation[i];
    s.Step = s.LastPuff = -1;
    s.Earth = Part<engine::render::ParticleSystemComponent>(s.Root.Get(), "Earth" + std::to_string(i));
    s.Foam = Part<engine::render::ParticleSystemComponent>(s.Root.Get(), "Foam" + std::to_string(i));
    ClearDust(s.Earth.Get());
    ClearDust(s.Foam.Get());
    // DrawFormation touches the layer only when IsFront changes, so the flag and the real layer
    // have to be reset together.
    if (s.IsFront)
      if (auto* g = s.Group.Get()) g->sortingLayerName = "LowEff";
    s.IsFront = false;
    if (auto* dust = s.Dust.Get()) {
      dust->Stop(true);
      dust->Clear(true);
    }
  }
  Gather(GetPosition(), 0.0f);
}

void OEff_Boss_90004_Troop::Proc(float deltatime, float runtime) {
  // After arrival the base step is skipped, so the troop stays in place. The rear rank lags 2 *
  // Gap = 4 frames and fades for 4 more, hence the end at 8 frames.
  if (After >= 0.0f) {
    After += Fps * deltatime;
    DrawFormation(Fps + After, 0.0f);
    if (After >= 2.0f * Gap + Fade) Remove();
    return;
  }
  // RushPose raises this flag during the base step. Lowering it on both sides lets Remove tell an
  // arrival inside a movement step from a removal at another moment.
  IsStep = false;
  OEff_Move::Proc(deltatime, runtime);
  IsStep = false;
}

void OEff_Boss_90004_Troop::Remove() {
  BattleObjBase* bunker = BunkerTarget.Get();
  // Decided first, because the lines below clear the flags and the target it depends on.
  const bool hit = IsMoving && IsStep && bunker != nullptr && bunker->IsPlay && !bunker->IsDie();
  if (IsMoving) TargetCancel();
  SetProcCB(nullptr);
  IsMoving = IsStep = false;
  InitMoveCB();
  // A moved-from std::function has an unspecified state, so the member is emptied explicitly. The
  // local copy is called last, once the troop's own state is settled.
  HitCallback cb = std::move(HitCB);
  HitCB = nullptr;
  BunkerTarget = engine::Ref<BattleObjBase>();
  if (!hit) {
    After = -1.0f;
    OEff_Move::Remove();
    return;
  }
  // Set before drawing; with After still negative the troop would be drawn as gathering again.
  After = 0.0f;
  DrawFormation(Fps, 0.0f);
  if (cb) cb(this, bunker, GetPosition());
}

// =============================================================================================
// Gathering and the rush
// =============================================================================================

void OEff_Boss_90004_Troop::Gather(Vec3 position, float chargeTime) {
  Launch = position + Vec3{0.0f, Rear * GetObject()->LocalScale().y, 0.0f};
  SetPosition(Launch);
  DrawFormation(0.0f, chargeTime);
}

// Needs a non-null target and a Launch already set by Gather. The flight aims at the target, while
// the returned contact point only sets the distance and thereby the speed.
Vec3 OEff_Boss_90004_Troop::Rush(BattleObjBase* target, HitCallback hit, float& rushTime) {
  BunkerTarget = engine::Ref<BattleObjBase>(target);
  HitCB = std::move(hit);
  IsMoving = true;
  const Vec3 aim = target->GetOffsetPosition();
  Vec3 contact{Launch.x, Launch.y, aim.z};
  BattleCollider* col = target->GetCollider();
  OMap* map = Map();
  bool found = false;
  if (col != nullptr && col->IsShapeEnabled() && map != nullptr) {
    // The shape must follow the bunker's current transform before the closest point is asked for.
    col->SyncTransform();
    if (auto cp = map->Shapes().ClosestPoint(col->Shape(), {Launch.x, Launch.y})) {
      contact = {cp->x, cp->y, aim.z};
      found = true;
    }
  }
  // Without a usable shape the body counts as a circle. With aim (0, 0), r = 1 and Launch (0, 5),
  // the contact is (0, 1); a launch inside the circle keeps its own x and y.
  if (!found) {
    const float r = target->GetMaxBodySize() * 0.5f;
    const Vec3 d{Launch.x - aim.x, Launch.y - aim.y, 0.0f};
    const float len = d.Length();
    if (len > r || r < 0.0f) contact = len < 0.00001f ? aim : Vec3{aim.x + d.x / len * r, aim.y + d.y / len * r, aim.z};
  }
  // The floor keeps the division in RushPose valid when the troop starts at the contact point. A
  // distance of 4 covered in 1 second gives a speed of 4.
  Distance = std::max(Vec3::Distance(Launch, contact), 0.01f);
  rushTime = std::max(Duration, 0.01f);
  Speed = Distance / rushTime;
  SetMoveType_Target(target, [this]() -> BattleObjBase* {
    TargetLost();
    return nullptr;
  });
  InitMoveCB();
  SetMoveCB([this](OEff_Move*) { RushPose(); });
  DrawFormation(0.0f, 0.0f);
  return contact;
}

void OEff_Boss_90004_Troop::RushPose() {
  IsStep = true;
  // The frame follows distance, not time, so the pose matches the position: halfway there is frame
  // 15 at the default Fps.
  DrawFormation(Fps * E::Clamp01(Vec3::Distance(Launch, GetPosition()) / Distance), 0.0f);
}

void OEff_Boss_90004_Troop::TargetLost() {
  // Cleared first so that Remove takes the no-hit path and doesn't cancel the target again.
  IsMoving = false;
  Remove();
}

// =============================================================================================
// The formation
// =============================================================================================

float OEff_Boss_90004_Troop::Stride(float t) const {
  // The strides get quicker, lasting 10, 8, 7 and 5 frames by default; at frame 18 the sum is 2.
  return E::Ramp(0.0f, Steps.x, t) + E::Ramp(Steps.x, Steps.y, t) + E::Ramp(Steps.y, Steps.z, t) + E::Ramp(Steps.z, Fps, t);
}

bool OEff_Boss_90004_Troop::InFront(int rank, float frame) const {
  if (std::nearbyint(frame) < (rank == 0 ? Front.y : Front.x)) return false;
  // Unit / sx turns distances into design units, so the limits hold at any effect scale. Ranks 0
  // and 1 must also have descended far enough: 83 units at frame 15. Rank 2 is exempt.
  const float sx = GetObject()->LocalScale().x;
  const Vec3 p = GetPosition();
  if (Unit / sx * std::fabs(p.x - Launch.x) > Axis) return false;
  if (rank == 2) return true;
  return Unit / sx * (Launch.y - p.y) >= Clear * E::Clamp01(frame / Fps);
}

void OEff_Boss_90004_Troop::DrawFormation(float F, float C) {
  const bool gathering = !IsMoving && After < 0.0f;
  engine::Object* self = GetObject();
  for (std::size_t idx = 0; idx < Formation.size(); ++idx) {
    Soldier& s = Formation[idx];
    engine::Object* root = s.Root.Get();
    if (root == nullptr) continue;
    const int i = static_cast<int>(idx);
    // Indices 0 to 4 give ranks 0, 1, 1, 2, 2; odd ones stand on the negative side. The local
    // frame b lags Gap frames per rank, so at F = 10 the outer pair is at frame 6.
    const int k = (i + 1) / 2;
    const float side = i == 0 ? 0.0f : (i % 2 == 1 ? -1.0f : 1.0f);
    const float b = F - Gap * static_cast<float>(k);
    float c = 1.0f;
    float sRun = 0.0f;
    if (gathering) {
      // The rear rank starts at 2.47 seconds, the inner pair at 2.67 and the leader at 2.87.
      c = E::Smooth((C - GatherTime - GatherGap * static_cast<float>(2 - k)) / std::max(Grow, 0.01f));
    } else {
      sRun = E::Smooth((b + 0.5f) / std::max(TakeOff, 0.01f));
    }
    const float d = Stride(b);
    const float wx = E::Smooth(E::Ramp(0.0f, Wedge.x, F));
    const float wy = E::Smooth(E::Ramp(Wedge.y, Wedge.z, F));
    const Vec3& L = i >= 3 ? Outer : Inner;
    const float lateral = L.x + (L.y - L.x) * wx + (L.z - L.y) * wy;
    float m = 0.0f;
    if (k > 0) {
      const engine::Vec2& B = i >= 3 ? OuterBack : InnerBack;
      m = B.x + (B.y - B.x) * E::Smooth(E::Ramp(0.0f, Spread, F));
    }
    // The hop is zero at whole strides and highest halfway between them.
    const float h = sRun * std::fabs(std::sin(d * kPi)) * Bounce;
    const float u = E::Ramp(Fps, Fps + Fade, F);
    root->SetLocalPosition({side * lateral / Unit, (m + h - u * static_cast<float>(k) * Follow) / Unit, 0.0f});
    // Each rank squashes when its own lagged frame passes Fps. At the peak, height drops to 82%
    // and width grows to 109%, and both are back after Recoil frames.
    const float q = std::sin(kPi * E::Ramp(0.0f, Recoil, b - Fps));
    const float v = E::Clamp01(F / Fps);
    const float p = (1.0f - Perspective * static_cast<float>(k)) * (1.0f + Gain * v * v);
    root->SetLocalScale({p * (1.0f + Press * q * WidthGain), (1.0f - Press * q) * p * (Rise + E::Clamp01(c) * (1.0f - Rise)), 1.0f});

    const bool front = InFront(k, F);
    if (front != s.IsFront) {
      if (auto* g = s.Group.Get()) g->sortingLayerName = front ? "Eff" : "LowEff";
      s.IsFront = front;
    }
    // Applied after the scale has used c, so the final fade changes only the opacity and doesn't
    // shrink the soldier.
    c *= 1.0f - E::Smooth((b - Fps) / std::max(Fade, 0.01f));
    if (auto* st = s.Stand.Get()) st->color = {1.0f, 1.0f, 1.0f, (1.0f - sRun) * c};
    if (auto* ru = s.Rush.Get()) ru->color = {1.0f, 1.0f, 1.0f, sRun * c};

    if (b >= 0.0f && IsMoving && F < Fps) {
      // One puff per half stride; LastPuff stops repeats within it, and a long step that skips
      // some still emits just one. Feet alternate with n, and neighbouring indices start on
      // opposite feet.
      const int n = static_cast<int>(std::floor(2.0f * d));
      if (n > s.LastPuff) {
        s.LastPuff = n;
        const float g = std::fabs(root->LossyScale().x);
        const float e = std::fabs(std::cos(d * kPi)) * 0.24f + 0.76f;
        const float foot = (i + n) % 2 == 0 ? 1.0f : -1.0f;
        // The hop's height as a world vector; subtracting it puts the puff on the ground, not at
        // the airborne soldier's feet.
        const Vec3 lift = self->TransformPoint({0.0f, h / Unit, 0.0f}) - self->Position();
        const Vec3 ground = root->Position() - lift;
        const Vec3 at = ground + self->Right() * (foot * g * 0.078f);
        FootPuff(s.Earth.Get(), at, e * g * 0.383f, e * g * 0.207f, foot * g * 0.53f);
        FootPuff(s.Foam.Get(), at + Vec3{foot * 0.032f * g, 0.016f * g, 0.0f}, e * g * 0.296f, e * g * 0.196f, foot * g * 0.73f);
      }
    }
    if (!gathering && b >= 0.0f) {
      const int w = static_cast<int>(d);
      if (w > s.Step) {
        s.Step = w;
        // The fourth stride completes when the rank's own frame reaches Fps, so the dust plays
        // once per soldier, later for the rear ranks.
        if (w == 4)
          if (auto* dust = s.Dust.Get()) dust->Play(true);
      }
    }
  }
}

void OEff_Boss_90004_Troop::FootPuff(engine::render::ParticleSystemComponent* ps, Vec3 pos, float width, float height, float drift) {
  if (ps == nullptr) return;
  engine::render::EmitParams e;
  e.position = pos;
  e.velocity = Vec3{drift, std::fabs(drift) * 0.55f, 0.0f};
  e.startSize3D = Vec3{width, height, width};
  // With the sizes passed by DrawFormation, earth puffs live 0.22 seconds and the faster, narrower
  // foam 0.31.
  e.startLifetime = std::fabs(drift) > 2.0f * width ? 0.31f : 0.22f;
  e.rotation = (drift < 0.0f ? -8.0f : 8.0f) * kPi / 180.0f;
  // Its own emission is off: playing only lets the puffs age.
  if (!ps->system.IsPlaying()) ps->Play(false);
  ps->Emit(e);
}

void OEff_Boss_90004_Troop::ClearDust(engine::render::ParticleSystemComponent* ps) {
  if (ps == nullptr) return;
  ps->Stop(false);
  ps->Clear(false);
  // World space leaves the puffs where the foot fell while the troop rushes on; with emission off,
  // only FootPuff adds particles.
  ps->system.main.simulationSpace = engine::render::SimulationSpace::World;
  ps->system.emission.enabled = false;
}
