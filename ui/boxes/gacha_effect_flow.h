#pragma once
// The course of the draw box opening: a hold, then taps raise the box's grade colour up to the
// best grade drawn (one grade per tap from grade 1 for box kind 2, straight to the best for every
// other kind), a final hold, and the opening, which runs once; a skip opens the box at once. All
// waits count game time, stepped by the scene frame by frame.
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_items.h"
#include "user/util/color.h"

class ToolData;

struct GachaEffectTimes {
  float StartHold = 1.2f;
  float StepHold = 0.2f;
  float FinalHold = 0.5f;
  float EndHold = 0.1f;
};

class GachaEffectFlow {
public:
  enum class Phase { StartHold, WaitTap, StepHold, FinalHold, Opening, Closed };
  /// What one step did, for the scene to show.
  struct Events {
    bool upgraded = false;  ///< the grade rose: colour, sound and the "Upgrade" state
    bool opening = false;   ///< the opening began: the "Finish" state
    bool closed = false;    ///< the scene closes with 0
  };

  /// `upgradeClip` and `finishClip`: the lengths of the box's "Upgrade" and "Finish" clips.
  GachaEffectFlow(EGrade target, int boxKind, float upgradeClip, float finishClip, GachaEffectTimes times = {});

  /// The best grade among the item rewards whose record exists.
  static EGrade TargetGrade(const ToolData& td, const std::vector<RewardInfo>& rewards);
  /// The box look of a kind among `looks` looks.
  static int BoxLook(int boxKind, int looks);
  /// A grade colour made vivid for the box: saturation x 1.4 (at most 1), value at least 0.9,
  /// opaque.
  static Color Vivid(Color c);

  void Tap() { m_Tap = true; }
  /// Opens the box at once, unless the opening has begun.
  Events Skip();
  /// Moves on by `dt` seconds of game time.
  Events Step(float dt);
  /// The box animation's opening moment; true when the device is to vibrate (the first time, and
  /// only above Epic).
  bool OnOpen();

  EGrade Grade() const { return m_Grade; }
  Phase GetPhase() const { return m_Phase; }
  bool IsSkipShown() const { return m_SkipShown; }

private:
  void Enter(Phase phase, float wait);
  /// After a raise: another tap while the best grade is not reached, else the final hold.
  void NextAfterRaise();
  Events Open();

  EGrade m_Target;
  EGrade m_Grade;
  bool m_Step;
  float m_UpgradeClip;
  float m_FinishClip;
  GachaEffectTimes m_Times;
  Phase m_Phase = Phase::StartHold;
  float m_Elapsed = 0.f;
  float m_Wait = 0.f;
  bool m_Tap = false;
  bool m_Skip = false;
  bool m_Finish = false;
  bool m_VibrationPlayed = false;
  bool m_SkipShown = true;
};
