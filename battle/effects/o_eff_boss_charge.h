#pragma once
// What the bosses' charge looks share. A charge is a timed effect that the boss places and
// poses while it winds up: it counts its own seconds since play, may pose itself from them, and
// goes away in one of two ways the boss picks: it shrinks to nothing in the ShrinkTime before
// ShrinkEndTime (a time after play the boss sets once it has played the effect), or it shrinks
// towards zero over the seconds handed to Shrink, which also become its remaining life.
#include <limits>
#include <span>

#include "battle/effects/o_eff_timer.h"
#include "engine/core/ref.h"

class OEff_BossCharge : public OEff_Timer {
  BUNKER_COMPONENT(OEff_BossCharge)
public:
  float ShrinkTime = 0.1f;  ///< seconds of the shrink before ShrinkEndTime
  float RunTime = 0.0f;     ///< seconds since play
  /// Seconds after play at which the shrink has ended (the largest float: no shrink).
  float ShrinkEndTime = std::numeric_limits<float>::max();
  float ShrinkLeft = 0.0f;  ///< seconds of a Shrink still to run (0: none)

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("ShrinkTime", &OEff_BossCharge::ShrinkTime);
  }

  using OEff_Timer::OnPlay;
  /// Clock, shrink end and shrink at rest, pose at 0, then the timer's play.
  void OnPlay() override;
  /// The timer, then (while playing) the clock, the kind's own step and a running Shrink.
  void Proc(float deltatime, float runtime) override;

  /// The shrink ends `time` seconds after play (set after playing: play resets it).
  void SetEndTime(float time) { ShrinkEndTime = time; }
  /// Shrinks towards zero over `time` seconds, and ends then.
  void Shrink(float time);
  /// Size share left at `t` seconds after play by the shrink before ShrinkEndTime (1 far from it).
  float ShrinkAt(float t) const;

protected:
  /// Poses the kind's parts for `t` seconds after play (those the boss poses do nothing).
  virtual void Pose(float /*t*/) {}
  /// The kind's own frame after the clock moved on (spins, self-posing).
  virtual void Tick(float /*deltatime*/) {}
  /// A running Shrink multiplies the kind's parts by k this frame.
  virtual void ShrinkBy(float /*k*/) {}
  /// Sets every present part's local scale to zero.
  static void HideParts(std::span<const engine::Ref<engine::Object>> parts);
};
