/*
 * Runs a falling seal and the flat print used as its shadow or as a fading mark. StartDrop fixes
 * the roof point, the start height and the rest scale that the later poses build on, and loads a
 * print as the shadow. SetDropTime then moves the seal and grows the shadow until impact, and
 * SetLiftTime takes over to squash, raise, fade and remove the seal. The seal's poses follow from
 * the strike time passed in, while a mark fades by its own RunTime. The shadow can end by itself
 * or be dropped by the seal, and both ways clear WarnEff.
 */
#include "battle/effects/o_eff_boss_90007.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/effects/boss_easing.h"
#include "battle/map/o_map.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

using engine::Vec3;
using engine::render::Color;
namespace E = boss_easing;

// =============================================================================================
// Print
// =============================================================================================

void OEff_Boss_90007_Print::SetData(const Args& args) {
  OEff_Timer::SetData(args);
  // With Life at zero, Proc returns before its fade and leaves the alpha to whoever uses the print
  // as a shadow.
  FadeStart = Life = RunTime = 0.0f;
}

void OEff_Boss_90007_Print::SetFade(float fadeStart, float life) {
  FadeStart = fadeStart;
  Life = life;
  RunTime = 0.0f;
  // PulseOn only starts inactive pulses, so they must be off for the thresholds to work again.
  for (engine::Object* pulse : {Pack_Pulse1.Get(), Pack_Pulse2.Get(), Pack_Pulse3.Get()})
    if (pulse != nullptr) pulse->SetActive(false);
  SetAlpha(1.0f);
  SetTime(life);
}

// Writes the alpha to the ink, which also holds the tint for the disc. Without a disc of the
// expected vertex count it stops there.
void OEff_Boss_90007_Print::SetAlpha(float alpha) {
  auto* ink = Ink.Get();
  if (ink == nullptr) return;
  ink->color.a = alpha;
  if (!ShadowMesh || ShadowColors.size() != static_cast<std::size_t>(kDiscVertices)) return;
  Color c = ink->color;
  ShadowColors[0] = c;
  for (int j = 1; j <= Rings; ++j) {
    const float r = static_cast<float>(j) / static_cast<float>(Rings);
    // Falls from full alpha at the centre to zero at the rim, so the disc has no hard edge. Ring 6
    // of 12 has r = 0.5 and gets 0.75 to the power 2.6, about 0.47 of the alpha.
    c.a = alpha * std::pow(1.0f - r * r, 2.6f);
    // Vertex 0 is the centre and each ring takes the next 48 entries, so ring 2 starts at 49.
    // PrepareShadow lays out the vertices in the same order.
    std::fill_n(ShadowColors.begin() + 1 + Segments * (j - 1), Segments, c);
  }
  // Same size both sides: the copy reuses the mesh's storage.
  std::copy(ShadowColors.begin(), ShadowColors.end(), ShadowMesh->colors.begin());
}

void OEff_Boss_90007_Print::SetSize(float width, float height, float scale) {
  auto* ink = Ink.Get();
  if (ink == nullptr || ink->sprite.empty()) return;
  const engine::Vec2 s = ink->DrawnSize();
  // Dividing by the drawn size turns a wanted size into a scale: a sprite 2 units wide, asked for
  // width 0.5 at scale 2, gets an x scale of 0.5.
  GetObject()->SetLocalScale({width / std::max(s.x, 0.001f) * scale, height / std::max(s.y, 0.001f) * scale, scale});
}

void OEff_Boss_90007_Print::PrepareShadow() {
  auto* ink = Ink.Get();
  if (ink == nullptr || ink->sprite.empty() || Shadow.Get() != nullptr) return;
  engine::Object* disc = GetObject()->GetEngine().CreateObject("지붕 그림자", GetObject());
  disc->SetLayer(GetObject()->Layer());
  // Hung on the ink's object with a zero local pose, so the disc follows the print's scale and
  // position.
  disc->SetParent(ink->GetObject(), false);
  disc->SetLocalPosition({});
  disc->SetLocalRotation(0.0f);
  disc->SetLocalScale(Vec3::One());

  const engine::Vec2 s = ink->DrawnSize();
  auto mesh = std::make_shared<engine::render::Mesh>();
  mesh->vertices.reserve(kDiscVertices);
  mesh->vertices.push_back({0.0f, 0.0f, 0.0f});
  for (int j = 1; j <= Rings; ++j) {
    // The factor 0.5 puts the last ring at half the drawn size, so the disc spans the sprite's
    // width and height.
    const float r = static_cast<float>(j) * 0.5f / static_cast<float>(Rings);
    for (int k = 0; k < Segments; ++k) {
      const float th = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(Segments);
      mesh->vertices.push_back({s.x * std::cos(th) * r, s.y * std::sin(th) * r, 0.0f});
    }
  }
  // Every vertex samples the same texture point, so the shading across the disc comes from the
  // vertex colours alone.
  mesh->uv.assign(kDiscVertices, {0.5f, 0.5f});
  mesh->triangles.reserve(kDiscIndices);
  // The modulo closes each ring: at(1, 48) is vertex 1 again.
  const auto at = [](int ring, int k) { return 1 + Segments * (ring - 1) + (k % Segments); };
  for (int k = 0; k < Segments; ++k) mesh->triangles.insert(mesh->triangles.end(), {0, at(1, k + 1), at(1, k)});
  for (int j = 2; j <= Rings; ++j) {
    for (int k = 0; k < Segments; ++k) {
      mesh->triangles.insert(mesh->triangles.end(), {at(j - 1, k), at(j, k + 1), at(j, k)});
      mesh->triangles.insert(mesh->triangles.end(), {at(j - 1, k), at(j - 1, k + 1), at(j, k + 1)});
    }
  }
  ShadowColors.assign(kDiscVertices, ink->color);
  mesh->colors = ShadowColors;
  // Shares the mesh with the renderer, so the colours SetAlpha writes are the ones drawn.
  ShadowMesh = mesh;

  auto* renderer = disc->AddComponent<engine::render::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->SetSharedMaterial(ink->SharedMaterial());
  renderer->sortingLayerName = ink->sortingLayerName;
  renderer->sortingOrder = ink->sortingOrder;
  Shadow = renderer;
  // Keeps the sprite from drawing over the disc; its colour is still read by SetAlpha, which needs
  // the mesh and colour list set above.
  ink->SetEnabled(false);
  SetAlpha(ink->color.a);
}

void OEff_Boss_90007_Print::PulseOn(engine::Object* pulse, float at) {
  if (pulse != nullptr && !pulse->ActiveSelf() && RunTime >= at) pulse->SetActive(true);
}

void OEff_Boss_90007_Print::Proc(float deltatime, float runtime) {
  OEff_Timer::Proc(deltatime, runtime);
  if (!IsPlay || Life <= 0.0f) return;
  RunTime += deltatime;
  PulseOn(Pack_Pulse1.Get(), 0.2f);
  PulseOn(Pack_Pulse2.Get(), 0.4f);
  PulseOn(Pack_Pulse3.Get(), 0.13333334f);
  SetAlpha(1.0f - E::Smooth(E::Ramp(FadeStart, Life, RunTime)));
}

// =============================================================================================
// Seal
// =============================================================================================

void OEff_Boss_90007_Seal::SetStreaks(bool on) {
  for (auto& streak : Pack_Fall)
    if (engine::Object* o = streak.Get()) o->SetActive(on);
}

void OEff_Boss_90007_Seal::StartDrop(Vec3 roof, Vec3 bossScale, float life) {
  Roof = roof;
  Scale = bossScale.x;
  OMap* map = Map();
  Top = (map != nullptr ? map->GetCamArea().y : roof.y) + Margin * Scale;
  SetPosition({Roof.x, Top, Roof.z});
  // Kept apart from the live scale because SetLiftTime squashes relative to it.
  RestScale = bossScale * (Size * SealRatio);
  SetStreaks(false);
  GetObject()->SetLocalScale(RestScale);
  GetObject()->SetLocalRotation(0.0f);
  SetMoveType_Pos(Roof);
  // The seal is placed by SetDropTime and SetLiftTime, so the move itself gets no speed.
  SetSpeed(0.0f);
  SetCastingTime(life);
  if (auto* g = Group.Get()) g->sortingLayerName = "Eff";
  if (auto* s = Seal.Get()) {
    // Undoes the fade that an earlier lift left in the alpha. The seal stays hidden until
    // FallStart.
    s->color = Color::White();
    s->visible = false;
  }
  OnPlay();

  // Lets go of an earlier shadow before WarnEff and m_WarnEnd are overwritten.
  RemoveWarn();
  auto* shadow = map != nullptr ? dynamic_cast<OEff_Boss_90007_Print*>(map->Load_Eff(EEffName::Boss_90007_Warn, Ele, GetUnitIdx())) : nullptr;
  if (shadow == nullptr) return;
  WarnEff = shadow;
  // Clears the reference when the shadow ends by itself. The callback holds this seal's pointer,
  // so RemoveWarn unregisters it when the seal lets go first.
  m_WarnEnd = shadow->SetEndCB([this](BattleObjBase* obj) {
    if (static_cast<BattleObjBase*>(WarnEff.Get()) != obj) return;
    WarnEff.Reset();
    m_WarnEnd = 0;
  });
  shadow->SetTime(life);
  // The disc must exist before SetShadowSize, whose alpha is spread over its vertices.
  shadow->PrepareShadow();
  shadow->GetObject()->SetLocalRotation(0.0f);
  SetShadowSize(0.0f);
  shadow->OnPlay();
}

void OEff_Boss_90007_Seal::SetShadowSize(float u) {
  OEff_Boss_90007_Print* shadow = WarnEff.Get();
  if (shadow == nullptr) return;
  u = E::Clamp01(u);
  const auto lerp = [u](engine::Vec2 v) { return v.x + (v.y - v.x) * u; };
  shadow->SetSize(lerp(ShadowWidth), lerp(ShadowHeight), Scale);
  shadow->SetPosition({Roof.x, Roof.y - lerp(ShadowOffset) * Scale, Roof.z});
  shadow->SetAlpha(lerp(ShadowAlpha));
}

bool OEff_Boss_90007_Seal::SetDropTime(float t) {
  // A time within rounding of Impact counts as landed.
  if (t < Impact && !E::Approx(t, Impact)) {
    const float p = E::Clamp01(t / Impact);
    // The shadow grows from time zero, before the seal is visible. The weights add up to 1;
    // halfway to impact u is 0.4 * 0.125 + 0.3 = 0.35.
    SetShadowSize(0.4f * p * p * p + 0.6f * p);
    if (t < FallStart) return false;
    if (auto* s = Seal.Get()) s->visible = true;
    const float x = E::Ramp(FallStart, Impact, t);
    const float g = std::pow(x, std::max(FallPower, 1.0f));
    const float x1 = x + (x * x - x) * E::Clamp01(Acceleration);
    // Bends the linear fall so that it starts slowly and ends fast. With the defaults, x = 0.5
    // gives x1 = 0.46 and g = 0.0625, so x2 is about 0.26 of the way down.
    const float x2 = x1 + (g - x1) * E::Clamp01(LateWeight);
    SetPosition({Roof.x, Top + (Roof.y - Top) * E::Clamp01(x2), Roof.z});
    if (t >= 0.36666667f) {
      for (std::size_t i = 0; i < Pack_Fall.size(); ++i) {
        engine::Object* streak = Pack_Fall[i].Get();
        if (streak == nullptr) continue;
        const float fi = static_cast<float>(i);
        const float w = std::sin(30.0f * t + 6.7f * fi);
        const float n = 180.0f * t + 105.0f + 64.0f * w;
        // Fixed for each streak and between 137 and 265, so the division by it below can't meet
        // zero.
        const float o = std::nearbyint(std::sin(6.7f * fi + 16.0f) * 64.0f + 201.0f);
        Vec3 lp = streak->LocalPosition();
        lp.y = (11.0f * fi + 0.66f * n) / (Size * 257.6842f * SealRatio);
        streak->SetLocalPosition(lp);
        streak->SetLocalScale({0.012f, 0.012f * n / o, 0.012f});
        streak->SetActive(true);
      }
    }
    return false;
  }
  // Also reached when a long step skips the fall, hence the exact position and the visibility.
  // Later calls put the seal back on the roof, so SetLiftTime must come after this in a step.
  RemoveWarn();
  SetStreaks(false);
  SetPosition(Roof);
  if (auto* s = Seal.Get()) s->visible = true;
  return true;
}

void OEff_Boss_90007_Seal::SetLiftTime(float t) {
  const float p = E::Clamp01((t - Impact) / std::max(Hold, 0.001f));
  // One full sine over Hold: at p = 0.25 the height drops to 0.77 and the width grows to 1.17,
  // then the stretch in the second half is weakened to 0.48.
  const float a = std::sin(2.0f * std::numbers::pi_v<float> * p);
  float squash = Compression * a;
  if (a < 0.0f) squash *= 0.48f;
  GetObject()->SetLocalScale({(1.0f + 0.75f * squash) * RestScale.x, (1.0f - squash) * RestScale.y, RestScale.z});
  // The bounce fills the last two thirds of Hold and peaks at r = 0.5. Squash and bounce are both
  // zero at the end, so the lift starts from rest.
  const float r = E::Clamp01((p - 0.333333f) * 1.5f);
  SetPosition({Roof.x, Roof.y + (1.0f - r) * r * Scale * Bounce * 4.0f, Roof.z});
  const float end = Impact + Hold;
  if (t <= end || E::Approx(t, end)) return;
  const float q = E::Clamp01((t - Impact - Hold) / std::max(LiftTime, 0.001f));
  SetPosition({Roof.x, Roof.y + q * Scale * Lift, Roof.z});
  if (auto* s = Seal.Get()) s->color = {1.0f, 1.0f, 1.0f, 1.0f - q};
  if (q >= 1.0f && IsPlay) Remove();
}

void OEff_Boss_90007_Seal::RemoveWarn() {
  OEff_Boss_90007_Print* shadow = WarnEff.Get();
  WarnEff.Reset();
  if (shadow == nullptr) return;
  // Unregistered before the shadow is removed, so its end does not call back into the seal.
  if (m_WarnEnd != 0) shadow->RemoveEndCB(m_WarnEnd);
  m_WarnEnd = 0;
  if (shadow->IsPlay) shadow->Remove();
}

void OEff_Boss_90007_Seal::Remove() {
  // Takes the shadow along when the seal is removed before it lands.
  RemoveWarn();
  OEff_Move::Remove();
}
