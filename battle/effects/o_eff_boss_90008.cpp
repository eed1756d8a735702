/*
 * Shapes a charge and a breath wave from the positions and times the caller passes in. The charge
 * is posed afresh by SetPose and later by SetSplitPose, with OnPlay restoring what the previous
 * run changed. The wave is set up once by SetWave; after that its move callback runs ResizeWave,
 * which stretches the body, places the columns and emits breath according to the distance covered.
 * SetWave must come first, as it supplies the mouth, reach and source used by that reshaping.
 */
#include "battle/effects/o_eff_boss_90008.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/effects/boss_easing.h"
#include "engine/core/object.h"

using engine::Vec2;
using engine::Vec3;
namespace E = boss_easing;

namespace {
Vec3 One(float e) { return {e, e, e}; }
}  // namespace

// =============================================================================================
// Charge
// =============================================================================================

void OEff_Boss_90008_Charge::OnPlay() {
  // SetSplitPose overwrites the lights' colours with SplitGold, so the first play stores them and
  // later plays put them back.
  if (!m_ColorsTaken) {
    m_ColorsTaken = true;
    GemColors.clear();
    // A missing light still gets an entry, which keeps the two lists matched by index.
    for (const auto& light : SplitLights) GemColors.push_back(light.Get() != nullptr ? light->color : engine::render::Color::White());
  } else {
    for (std::size_t i = 0; i < SplitLights.size() && i < GemColors.size(); ++i)
      if (auto* light = SplitLights[i].Get()) light->color = GemColors[i];
  }
  const engine::Ref<engine::Object> parts[] = {Staff, Idol, Link, LeftEye, RightEye, Motes};
  HideParts(parts);
  if (auto* halo = Halo.Get()) halo->visible = false;
  OEff_BossCharge::OnPlay();
}

void OEff_Boss_90008_Charge::SetHalo(Vec2 centre, float r) {
  auto* halo = Halo.Get();
  if (halo == nullptr) return;
  halo->GetObject()->SetLocalPosition({centre.x, centre.y, 0.0f});
  halo->GetObject()->SetLocalScale(One(HaloScale * r));
  // The halo fades as it grows: r = 0.25 gives a quarter of HaloScale and an alpha of 0.75.
  halo->color.a = 1.0f - r;
}

void OEff_Boss_90008_Charge::SetPose(Vec3 position, float t, float L, Vec3 leftEye, Vec3 rightEye) {
  // Until the join begins, the parts stay as OnPlay left them.
  if (t < JoinTime.x) return;
  SetPosition(position);
  Vec2 a;
  Vec2 d;
  if (!Gems.empty()) {
    const int m = static_cast<int>(Gems.size()) - 1;
    // Maps the casting time onto the key list: with five keys and t / L = 0.6, f is 2.4, so keys 2
    // and 3 are blended at 0.4. A length of zero goes straight to the last key.
    const float f = E::Clamp01(L > 0.0f ? t / L : 1.0f) * static_cast<float>(m);
    const int c = std::min(static_cast<int>(std::floor(f)), m);
    const float u = E::Clamp01(f - static_cast<float>(c));
    // At the end both indices name the last key, so nothing is read past the list; a single key
    // works the same way.
    const int next = std::min(c + 1, m);
    const auto& g0 = Gems[static_cast<std::size_t>(c)];
    const auto& g1 = Gems[static_cast<std::size_t>(next)];
    a = {g0.x + (g1.x - g0.x) * u, g0.y + (g1.y - g0.y) * u};
    d = {g0.z + (g1.z - g0.z) * u, g0.w + (g1.w - g0.w) * u};
  }
  // From here the idol and the link are scaled to nothing and the staff goes on alone.
  const bool joined = t >= JoinTime.y;
  const float pulse = 1.0f + Pulse * std::sin(PulseSpeed * t);
  if (auto* o = Staff.Get()) {
    o->SetLocalPosition({a.x, a.y, 0.0f});
    o->SetLocalScale(One(pulse));
  }
  if (auto* o = Idol.Get()) {
    o->SetLocalPosition({d.x, d.y, 0.0f});
    o->SetLocalScale(One(joined ? 0.0f : pulse));
  }
  if (auto* o = Link.Get()) {
    const Vec2 span{d.x - a.x, d.y - a.y};
    o->SetLocalPosition({(a.x + d.x) * 0.5f, (a.y + d.y) * 0.5f, 0.0f});
    o->SetLocalRotation(std::atan2(span.y, span.x) * 180.0f / std::numbers::pi_v<float>);
    // The link is stretched by the distance between the gems: a span of (0.3, 0.4) gives an x
    // scale of 0.5.
    o->SetLocalScale(joined ? One(0.0f) : Vec3{std::sqrt(span.x * span.x + span.y * span.y), 1.0f, 1.0f});
  }
  if (auto* halo = Halo.Get()) {
    const bool shown = HaloTime.x <= t && t < HaloTime.y;
    halo->visible = shown;
    if (shown) SetHalo(a, E::Ramp(HaloTime.x, HaloTime.y, t));
  }
  if (auto* o = Motes.Get()) {
    o->SetLocalPosition({a.x, a.y, 0.0f});
    o->SetLocalScale(One(t < MoteTime ? 0.0f : 1.0f));
  }
  // Eyes are placed in world space, unlike the gems. Each one appears at EyePeak and settles to 1
  // over EyeFade, so halfway it is at 1.75.
  const auto eye = [&](engine::Object* o, Vec3 at, float start) {
    if (o == nullptr) return;
    o->SetPosition(at);
    o->SetLocalScale(One(t < start ? 0.0f : EyePeak + (1.0f - EyePeak) * E::Ramp(start, start + EyeFade, t)));
  };
  eye(LeftEye.Get(), leftEye, EyeTime.x);
  eye(RightEye.Get(), rightEye, EyeTime.y);
}

void OEff_Boss_90008_Charge::SetSplitPose(Vec3 position, float r) {
  SetPosition(position);
  for (const auto& light : SplitLights)
    if (auto* l = light.Get()) l->color = SplitGold;
  // Moves the gems out quickly and then slows them: r = 0.5 is already 0.75 of the way, while
  // their size has dropped from 4.5 to 2.25.
  const float b = E::Clamp01((2.0f - r) * r);
  const float s = (1.0f - r) * SplitScale;
  if (auto* o = Staff.Get()) {
    o->SetLocalPosition({SplitCenter.x + (SplitGems.x - SplitCenter.x) * b, SplitCenter.y + (SplitGems.y - SplitCenter.y) * b, 0.0f});
    o->SetLocalScale(One(s));
  }
  if (auto* o = Idol.Get()) {
    o->SetLocalPosition({SplitCenter.x + (SplitGems.z - SplitCenter.x) * b, SplitCenter.y + (SplitGems.w - SplitCenter.y) * b, 0.0f});
    o->SetLocalScale(One(s));
  }
  if (auto* halo = Halo.Get()) halo->visible = true;
  // Runs the halo backwards, from full size and transparent to a point at full alpha.
  SetHalo(SplitCenter, 1.0f - r);
}

void OEff_Boss_90008_Charge::ShrinkBy(float k) {
  for (engine::Object* o : {Staff.Get(), Idol.Get(), Link.Get(), LeftEye.Get(), RightEye.Get(), Motes.Get()})
    if (o != nullptr) o->SetLocalScale(o->LocalScale() * k);
  if (auto* halo = Halo.Get()) halo->GetObject()->SetLocalScale(halo->GetObject()->LocalScale() * k);
}

// =============================================================================================
// Breath wave
// =============================================================================================

void OEff_Boss_90008_Wave::SetWave(engine::Object* source, Vec3 mouth, Vec3 roof, float duration, float remaining) {
  Source = source;
  ColumnRoof = roof;
  // Below the first step, so ResizeWave emits a burst on its first call.
  LastEmission = -1;
  for (std::size_t i = 0; i < Breath.size(); ++i) {
    if (Breath[i].Get() == nullptr) {
      if (engine::Object* o = GetObject()->Find("Breath" + std::to_string(i)))
        Breath[i] = o->GetComponent<engine::render::ParticleSystemComponent>();
    }
    if (auto* b = Breath[i].Get()) {
      // Clears particles left from an earlier wave; ResizeWave starts the system again when it
      // emits.
      b->Stop(false, engine::render::StopBehavior::StopEmittingAndClear);
      b->Clear(false);
    }
  }
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (Columns[i].Get() == nullptr) Columns[i] = GetObject()->Find("Pack_Column" + std::to_string(i));
  }
  Mouth = mouth;
  Reach = Vec3::Distance(mouth, roof);
  TailStart = Reach * Detach;
  // The share of the flight already over. With duration 1 and remaining 0.75 the wave starts a
  // quarter of the way along and covers the rest in 0.75 s.
  const float p = E::Clamp01(1.0f - remaining / std::max(duration, 0.01f));
  const Vec3 start = mouth + (roof - mouth) * p;
  SetPosition(start);
  // The small subtraction makes the wave arrive just before the time is up, and the lower bound
  // keeps the divisor positive when no time remains.
  SetSpeed(Vec3::Distance(start, roof) / std::max(remaining - 0.00001f, 0.001f));
  SetMoveCB([this](OEff_Move* wave) { ResizeWave(wave); });
  // Gives the wave its first shape without waiting for a move.
  ResizeWave(this);
}

void OEff_Boss_90008_Wave::ResizeWave(OEff_Move* wave) {
  if (wave != this) return;
  const Vec3 h = GetPosition();
  const float a = Vec3::Distance(Mouth, h);
  // With KeepMouth off, the tail leaves the mouth once the head passes TailStart. For a reach of 7
  // that is 3 units; with the head at 5 the tail is at 1.72 and the length is 3.28.
  const float tail = KeepMouth ? 0.0f : TailSpeed * std::max(a - TailStart, 0.0f);
  const float e = E::Clamp01(a / std::max(Reach, 0.001f));
  engine::Object* source = Source.Get();
  // If the source has risen above the stored mouth, the wave is lengthened by that height.
  const float lift = KeepMouth && source != nullptr ? std::max(source->Position().y - Mouth.y, 0.0f) : 0.0f;
  GetObject()->SetLocalScale({Spread * WaveWidth * Reach * (StartWidth + (1.0f - StartWidth) * e), a - tail + lift, 1.0f});

  const Vec3 g = source != nullptr ? source->Position() : Mouth;
  // The columns stay at 0.16 until e is about 0.23 and are fully extended from about 0.71, before
  // the head reaches the roof.
  const float m = std::clamp((7.0f * e - 1.0f) * 0.25f, 0.16f, 1.0f);
  const Vec3 beyond = ColumnRoof + (ColumnRoof - Mouth) * 0.1f;
  const Vec3 k = g + (beyond - g) * m;
  // Read after the wave's own scale is set, because the column sizes are divided by it to cancel
  // the stretch.
  const Vec3 w = GetObject()->LossyScale();
  if (std::fabs(w.y) < 0.001f) return;
  for (const auto& column : Columns) {
    engine::Object* c = column.Get();
    if (c == nullptr) continue;
    c->SetPosition((g + k) * 0.5f);
    c->SetLocalScale({std::clamp(Reach, 3.6f, 7.5f) * (m * 0.62999994f + 0.55f) / std::max(std::fabs(w.x), 0.001f),
                      std::max(g.y - k.y, 0.01f) / std::fabs(w.y), 1.0f});
  }
  // Ties the bursts to distance rather than frame rate, with steps 0 to 14. A move that crosses
  // several steps emits one burst.
  const int step = static_cast<int>(std::floor(e * 14.0f));
  if (step <= LastEmission) return;
  LastEmission = step;
  const float spread = std::clamp(Reach * 0.42f, 1.5f, 3.6f);
  const Vec3 v = k - g;
  const Vec3 right = GetObject()->Right();
  struct Emitter {
    float amplitude, lifetime, push;
    int count;
    float size;
  };
  // Rows are matched to Breath by index, so the table needs one for each system. The third size is
  // unused because that system computes its own below.
  constexpr Emitter kEmitters[] = {{0.12f, 0.105f, 0.68f, 4, 1.0f}, {0.12f, 0.105f, 0.68f, 2, 0.7f}, {0.29f, 0.14f, 1.9f, 2, 0.0f}};
  for (std::size_t i = 0; i < Breath.size(); ++i) {
    auto* b = Breath[i].Get();
    if (b == nullptr) continue;
    if (!b->system.IsPlaying()) b->Play(false);
    const Emitter& em = kEmitters[i];
    for (int j = 0; j < em.count; ++j) {
      // Scatter without a random source: the same step, particle and system give the same offset.
      const float hj = std::sin(1.74f * static_cast<float>(step) + 2.41f * static_cast<float>(j) + static_cast<float>(i));
      // Centres the particles in equal slots: four of them sit at 0.125, 0.375, 0.625 and 0.875 of
      // the column.
      const float u = (static_cast<float>(j) + 0.5f) / static_cast<float>(em.count);
      engine::render::EmitParams p;
      p.position = g + v * u + right * (u * spread * em.amplitude * hj);
      p.startLifetime = em.lifetime;
      p.startSize = i == 2 ? spread * 0.105f : spread * (0.56f * u + 0.69f) * em.size;
      // Particles near the source move fastest along the column: 7 times v per second at u =
      // 0.125, but 1 time at 0.875.
      p.velocity = v * ((1.0f - u) * 8.0f) + right * (spread * hj * em.push);
      b->Emit(p);
    }
  }
}
