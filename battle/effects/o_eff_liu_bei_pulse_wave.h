#pragma once
// Liu Bei's pulse wave: a ring that flies straight from a drone and grows while it flies,
// striking what it passes (the moving effect's straight flight, limits and hit test).
#include "battle/effects/o_eff_move.h"

/// The pulse wave.
class OEff_Liu_Bei_PulseWave : public OEff_Move {
  BUNKER_COMPONENT(OEff_Liu_Bei_PulseWave)
public:
  static void DescribeFields(auto& f) { OEff_Move::DescribeFields(f); }

  float ScaleSpeed = 0.0f;  ///< growth of the scale per second, on every axis

  void SetData(const Args& args) override;
  void SetScaleSpeed(float speed) { ScaleSpeed = speed; }
  using OEff_Move::OnPlay;
  /// Starts at scale 0, then the base start.
  void OnPlay() override;
  /// Grows, then flies on along its heading.
  void Proc(float deltatime, float runtime) override;
};
