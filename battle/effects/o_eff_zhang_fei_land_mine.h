#pragma once
// Zhang Fei's land mine: every frame while it plays it tests its own shape and hands each enemy
// on it that is not a pass target to its owner, nearest first. What a touch does (arming, the
// burst, removal) is the owner's.
#include "battle/effects/o_eff.h"

/// The land mine.
class OEff_Zhang_Fei_Land_Mine : public OEff {
  BUNKER_COMPONENT(OEff_Zhang_Fei_Land_Mine)
public:
  static void DescribeFields(auto& f) { OEff::DescribeFields(f); }

  using OEff::OnPlay;
  /// The shape test, in place of any step routine.
  void Proc(float deltatime, float runtime) override;
};
