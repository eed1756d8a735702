#pragma once
// Effects that stay for a set time and then remove themselves (hit flashes, explosions, death
// puffs, warning marks, charge glows), or run a routine at a fixed interval for a set time. One
// delayed hit check may run a fixed time after play start (set on the template).
#include <vector>

#include "battle/effects/o_eff.h"

/// A timed effect.
class OEff_Timer : public OEff {
  BUNKER_COMPONENT(OEff_Timer)
public:
  /// Kind of the delayed hit check; only Time acts here.
  enum class DmgCheckType : int32_t { None = 0, Time = 1, Mng = 2 };
  /// Modes of SetTime.
  enum class TimeMode : int32_t { Normal = 0, IntervalCB = 1 };

  /// The delayed hit check: runs once, Value seconds after play start.
  struct DamageCheck {
    DmgCheckType Type = DmgCheckType::None;
    float Value = 0.0f;  ///< seconds after play start
    float Check = 0.0f;  ///< time counted so far
    void OnPlay() { Check = 0.0f; }
    /// Counts deltatime; true in the frame the check falls due.
    bool OnUpdate(float deltatime);
  };

  DamageCheck DMGCheck;       ///< Type and Value come from the template

private:
  bool m_TimerStep = false;  // in the normal mode: Proc runs the life's step (read beside the check)
  bool m_PlainTimer = false;  // the kind is the timer itself (set on creation): its frame has Proc in line

public:
  TimeInfo PlayTime;          ///< remaining life in the normal mode
  EffCallback IntervalCB;     ///< the routine of the interval mode

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("DMGCheckType", &OEff_Timer::m_TemplateCheckType);
    f.Field("DMGCheckValue", &OEff_Timer::m_TemplateCheckValue);
  }

  using OEff::OnPlay;
  void SetData(const Args& args) override;
  /// Play start: the base start, the check counter at 0, a check due at once runs.
  void OnPlay() override;
  /// The interval routine (interval mode) or the base's interval hits.
  void CheckInterval(float deltatime) override;

  /// Normal mode with a life of time seconds.
  void SetTime(float time);
  /// Interval mode: lives casting seconds and calls cb every interval seconds.
  void SetTime(float casting, float interval, EffCallback cb);
  /// The common form: times[0] the life (both modes), times[1] the interval.
  void SetTime(TimeMode mode, const std::vector<float>& times);

  /// A step routine set from outside (SetProcCB), else the normal mode's step. A plain call: some
  /// two thousand timers step every frame of a crowded battle.
  void Proc(float deltatime, float runtime) override;
  /// The base frame; for the timer itself with its Proc in line.
  void OnUpdate(float deltatime, float runtime) override;

protected:
  /// Creation: the plain timer keeps the base end test, so its frame leaves that test out while
  /// it has no lifetime of its own (the normal mode counts down its own life instead).
  void Awake() override;

private:
  /// The normal mode's step: the delayed check, then the life.
  void StepLife(float deltatime);
  /// Proc's body, laid out in the frame of the timer itself as well.
  [[gnu::always_inline]] inline void RunStep(float deltatime, float runtime);

  DmgCheckType m_TemplateCheckType = DmgCheckType::None;
  float m_TemplateCheckValue = 0.0f;
};
