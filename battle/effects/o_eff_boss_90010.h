#pragma once
// The look of the thunder boss's charge: a glow at the front of its blade that rises and falls
// with its roar, grows over the casting pose and shrinks away when the blow is thrown.
#include "battle/effects/o_eff_boss_charge.h"
#include "engine/core/vec.h"

class OEff_Boss_90010_Charge : public OEff_BossCharge {
  BUNKER_COMPONENT(OEff_Boss_90010_Charge)
public:
  float ChargeRise = 0.6f;   ///< seconds over which the casting glow grows in
  float ChargeScale = 1.0f;
  engine::Vec3 GlowTime{0.0f, 0.2f, 1.0666667f};  ///< roar: rise from, peak, gone

  static void DescribeFields(auto& f) {
    OEff_BossCharge::DescribeFields(f);
    f.Field("ChargeRise", &OEff_Boss_90010_Charge::ChargeRise);
    f.Field("ChargeScale", &OEff_Boss_90010_Charge::ChargeScale);
  }

  using OEff_BossCharge::OnPlay;
  void OnPlay() override;
  /// At `position`, of size `scale` times the glow of animation time t (of the roar, or the cast).
  void SetPose(engine::Vec3 position, engine::Vec3 scale, float t, bool roaring);

protected:
  void ShrinkBy(float k) override;
};
