#include "battle/effects/o_eff_timer.h"

#include <type_traits>
#include <typeinfo>

// The frame's shortcut for the base end test holds only while the timer does not replace it.
static_assert(std::is_same_v<decltype(&OEff_Timer::CheckEnd), bool (OEff::*)(float)>,
              "a timer with its own end test must not set m_BaseCheckEnd");

bool OEff_Timer::DamageCheck::OnUpdate(float deltatime) {
  if (Type != DmgCheckType::Time || Value < Check) return false;
  Check += deltatime;
  return Value <= Check;
}

void OEff_Timer::Awake() {
  OEff::Awake();
  // Kinds built on the timer may replace the end test and the step: they keep the virtual calls.
  m_PlainTimer = typeid(*this) == typeid(OEff_Timer);
  m_BaseCheckEnd = m_PlainTimer;
}

void OEff_Timer::SetData(const Args& args) {
  m_TimerStep = false;
  IntervalCB = nullptr;
  PlayTime.Init(0.0f);
  DMGCheck.Type = m_TemplateCheckType;
  DMGCheck.Value = m_TemplateCheckValue;
  DMGCheck.Check = 0.0f;
  OEff::SetData(args);
}

void OEff_Timer::OnPlay() {
  OEff::OnPlay();
  DMGCheck.OnPlay();
  if (DMGCheck.Type == DmgCheckType::Time && DMGCheck.Value >= 0.0f) {
    DMGCheck.Check = 0.001f;
    if (DMGCheck.Value <= 0.001f) CheckTrigger_Collider(0);
  }
}

void OEff_Timer::SetTime(float time) { SetTime(TimeMode::Normal, {time}); }

void OEff_Timer::SetTime(float casting, float interval, EffCallback cb) {
  SetTime(TimeMode::IntervalCB, {casting, interval});
  IntervalCB = std::move(cb);
}

void OEff_Timer::SetTime(TimeMode mode, const std::vector<float>& times) {
  SetProcCB(nullptr);
  m_TimerStep = false;
  const float life = times.empty() ? 0.0f : times[0];
  if (mode == TimeMode::Normal) {
    m_TimerStep = true;
    PlayTime.Init(life);
    return;
  }
  SetCastingTime(life);
  SetIntervalTime(times.size() > 1 ? times[1] : 0.0f);
}

// Laid out in the frame's own step, which runs it for every live timer.
inline void OEff_Timer::StepLife(float deltatime) {
  const std::uint64_t serial = UseSerial();
  if (DMGCheck.OnUpdate(deltatime)) {
    CheckTrigger_Collider(0);
    if (!StillPlaying(serial)) return;
  }
  PlayTime.Update(-deltatime);
  if (!PlayTime.IsPlay()) Remove();
}

inline void OEff_Timer::RunStep(float deltatime, float runtime) {
  if (HasProcCB()) {
    RunProcCB(deltatime, runtime);
  } else if (m_TimerStep) {
    StepLife(deltatime);
  }
}

void OEff_Timer::Proc(float deltatime, float runtime) { RunStep(deltatime, runtime); }

void OEff_Timer::OnUpdate(float deltatime, float runtime) {
  if (!m_PlainTimer) {
    OEff::OnUpdate(deltatime, runtime);
    return;
  }
  StepFrame(deltatime, [&] { RunStep(deltatime, runtime); });
}

void OEff_Timer::CheckInterval(float deltatime) {
  if (!IntervalCB) {
    OEff::CheckInterval(deltatime);
    return;
  }
  if (!IsPlay || !IntervalTime.IsPlay()) return;
  // Unlike the interval hits, the routine also runs in the frame in which the life runs out.
  const std::uint64_t serial = UseSerial();
  RunPeriods(IntervalTime, deltatime, [&] {
    EffCallback cb = IntervalCB;
    if (cb) cb(this);
    return StillPlaying(serial);
  });
}
