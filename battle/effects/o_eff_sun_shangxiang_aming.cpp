/*
 * Puts the mark on its enemy each frame and restarts the particles whenever LoopTime runs out,
 * until StartEnd switches Proc over to counting down ProcTime. SetData drops the target, so
 * SetTarget belongs after it and before OnPlay, which places the mark and derives both times from
 * the longest particle duration.
 */
#include "battle/effects/o_eff_sun_shangxiang_aming.h"

#include "battle/enemies/o_enemy.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"

void OEff_Sun_Shangxiang_Aming::SetData(const Args& args) {
  m_Target.Reset();
  m_Ending = false;
  LoopTime.Init(0.0f);
  ProcTime.Init(0.0f);
  OEff::SetData(args);
}

void OEff_Sun_Shangxiang_Aming::OnPlay() {
  const engine::Object* o = GetObject();
  m_Cycle = o != nullptr ? engine::render::ParticleSystemComponent::LongestDuration(*o) : 0.0f;
  ProcTime.Init(m_Cycle);
  LoopTime.Init(m_Cycle * IdleTime.y);
  m_Ending = false;
  Follow();
  OEff::OnPlay();
}

void OEff_Sun_Shangxiang_Aming::Follow() {
  if (const OEnemy* t = m_Target.Get(); t != nullptr && t->IsPlay) SetPosition(t->GetOffsetPosition());
}

void OEff_Sun_Shangxiang_Aming::StartEnd() {
  LoopTime.Init(0.0f);
  m_Target.Reset();
  m_Ending = true;
}

void OEff_Sun_Shangxiang_Aming::Proc(float deltatime, float runtime) {
  (void)runtime;
  if (m_Ending) {
    ProcTime.Update(-deltatime);
    if (ProcTime.IsEnd()) Remove();
    return;
  }
  Follow();
  if (!LoopTime.IsUse()) return;
  const float over = LoopTime.Update(-deltatime);
  if (!LoopTime.IsEnd()) return;
  LoopTime.SetLoop();
  // Replay the stretch from the loop's start, advanced by what ran past the loop's end.
  for (engine::render::ParticleSystemComponent* ps : Particles) {
    ps->Restart(false);
    // With a cycle of 2 s and IdleTime (0.25, 0.5) the loop lasts 1 s and resumes at 0.5 s; an
    // overrun of 0.02 s makes that 0.52 s.
    ps->Simulate(over + m_Cycle * IdleTime.x, false);
  }
}
