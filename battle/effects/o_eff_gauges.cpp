/*
 * Turns battle values into what small effects show: bar fills, colours, alpha and scale. The two
 * gauges and the shield look change only when their setters are called, while the beam and the
 * wave advance in Proc and remove themselves when done. Parts are looked up on use and skipped
 * when absent, so a template may leave them out.
 */
#include "battle/effects/o_eff_gauges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/sprite_renderer.h"
#include "user/util/utile_class_math.h"

// --- HP gauge ----------------------------------------------------------------------------------

void OEff_HP::SetHP(const BattleObjBase* enemy) {
  if (enemy == nullptr) return;
  SetHP(enemy->HP, enemy->MaxHP);
}

void OEff_HP::SetHP(float hp, float maxhp) {
  const int n = static_cast<int>(HPColor.size()) - 1;
  if (n < 1 || !(maxhp > 0.0f)) return;  // nothing sensible to show: keep the last look
  // With four colours n is 3, so 50 of 100 HP gives r = 1.5, layer b = 2 and fill 0.5, with colour
  // 2 in front of colour 1.
  const float r = std::clamp(hp, 0.0f, maxhp) / maxhp * static_cast<float>(n);
  // The small offset keeps rounding from opening a new, empty layer on a boundary: r = 2 shows
  // layer 2 full. At 0 HP layer 1 stays, with fill 0.
  const int b = std::clamp(static_cast<int>(std::ceil(r - 0.0001f)), 1, n);
  const float fill = std::clamp(r - static_cast<float>(b - 1), 0.0f, 1.0f);
  m_View = {b - 1, b, fill};
  if (Gauge.size() > 0) {
    if (engine::render::SpriteRenderer* back = Gauge[0].Get()) back->color = HPColor[static_cast<std::size_t>(b - 1)];
  }
  if (Gauge.size() > 1) {
    if (engine::render::SpriteRenderer* front = Gauge[1].Get()) {
      front->color = HPColor[static_cast<std::size_t>(b)];
      front->GetMaterial().SetFloat("_Amount", fill);
    }
  }
}

// --- shield look -------------------------------------------------------------------------------

void OEff_Monster_Shield::SetRemain(int remain, int max) {
  // The unfaded colours are kept once, because each call multiplies their alpha afresh; reading
  // the faded colour back would add up the fading.
  if (!m_ColorsRead) {
    BaseColor.clear();
    for (engine::render::ParticleSystemComponent* ps : Particles) {
      BaseColor.push_back(ps != nullptr ? ps->system.main.startColor : engine::render::Color::White());
    }
    m_ColorsRead = true;
  }
  float k = 1.0f;
  if (max >= 2) {
    // The last charge gives share 0. With MinAlpha 0.35, 3 of 5 charges give share 0.5 and k =
    // 0.675.
    const float share = std::clamp(static_cast<float>(remain - 1) / static_cast<float>(max - 1), 0.0f, 1.0f);
    k = MinAlpha + share * (1.0f - MinAlpha);
  }
  m_Alpha = k;
  const std::size_t count = std::min(BaseColor.size(), Particles.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (Particles[i] == nullptr) continue;
    engine::render::Color c = BaseColor[i];
    c.a *= k;
    Particles[i]->system.main.startColor = c;
  }
}

// --- boss beam ---------------------------------------------------------------------------------

void OEff_Boss_Beam::OnPlay() {
  // Start comes before the timer is set, which works because Proc returns in that state before it
  // touches CheckTime.
  StateChange(EState::Start);
  engine::render::ParticleSystemComponent* beam = BeamEff.Get();
  CheckTime.Init(beam != nullptr ? beam->system.Duration() : 0.0f);
  OEff::OnPlay();
}

void OEff_Boss_Beam::StateChange(EState state) {
  State = state;
  const bool atk = state == EState::Atk;
  if (engine::render::ParticleSystemComponent* beam = BeamEff.Get()) {
    if (engine::Object* o = beam->GetObject()) o->SetActive(atk);
  }
  if (engine::Object* end = EndEff.Get()) end->SetActive(atk);
  // A step of no time places the parts at once; in Atk it also tests the timer, so this call can
  // already remove the effect.
  Proc(0.0f, 0.0f);
}

void OEff_Boss_Beam::Proc(float deltatime, float runtime) {
  (void)runtime;
  engine::Object* obj = GetObject();
  if (obj == nullptr) return;
  obj->SetRotation(Utile_Class_Math::GetAngle_Z(GetPosition(), EndPos));
  if (engine::Object* start = StartTarget.Get()) SetPosition(start->Position());
  if (State != EState::Atk) return;
  engine::Object* end = EndEff.Get();
  if (end != nullptr) end->SetPosition(EndPos);
  if (engine::render::ParticleSystemComponent* beam = BeamEff.Get()) {
    if (engine::Object* bo = beam->GetObject()) {
      const float ys = obj->LossyScale().y;
      const engine::Vec3 endPos = end != nullptr ? end->Position() : EndPos;
      const float len = (endPos - GetPosition()).Length();
      // Dividing by the effect's own world scale cancels it: a length of 6 under scale 2 needs a
      // local 3. A scale near zero is not divided by.
      bo->SetLocalScale({1.0f, std::fabs(ys) > 1e-6f ? len / ys : len, 1.0f});
    }
  }
  CheckTime.Update(-deltatime);
  if (!CheckTime.IsPlay()) Remove();
}

// --- shield wave -------------------------------------------------------------------------------

void OEff_Bunker_Shield_Wave::SetMaxArea(float area) {
  MaxArea = area;
  EScale = engine::Vec3{1.0f, 1.0f, 1.0f} * area;
}

void OEff_Bunker_Shield_Wave::OnPlay() {
  if (engine::Object* obj = GetObject()) obj->SetLocalScale(SScale);
  RunTime = 0.0f;
  OEff::OnPlay();
}

void OEff_Bunker_Shield_Wave::Proc(float deltatime, float runtime) {
  (void)runtime;
  // RunTime counts distance, not seconds: at Speed 2 and MaxArea 4 the wave is half grown after
  // one second.
  RunTime += Speed * deltatime;
  const float t = MaxArea > 0.0f ? std::clamp(RunTime / MaxArea, 0.0f, 1.0f) : 1.0f;
  if (engine::Object* obj = GetObject()) obj->SetLocalScale(SScale + (EScale - SScale) * t);
  // A hit may end this effect or start its next use, so the serial is compared before RunTime is
  // read again.
  const std::uint64_t serial = UseSerial();
  CheckTrigger_Collider(0);
  if (!StillPlaying(serial)) return;
  // Tested after the hit check, so the wave still strikes at full size in its last frame.
  if (RunTime >= MaxArea) Remove();
}

// --- steam gauge -------------------------------------------------------------------------------

void OEff_Bunker_Steam_Gauge::SetAmount(float amount) {
  m_Amount = std::clamp(amount, 0.0f, 1.0f);
  if (engine::render::SpriteRenderer* g = Gauge.Get()) g->GetMaterial().SetFloat("_Amount", m_Amount);
}
