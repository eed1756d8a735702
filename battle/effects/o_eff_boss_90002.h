#pragma once
// The looks of the hex king: a spinning charge that grows while it charges (also its landing
// circle), and the ring of talisman papers it raises while it strikes.
#include <vector>

#include "battle/effects/o_eff_boss_charge.h"
#include "battle/effects/o_eff_timer.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/render_math.h"

/// The spinning charge: grows over GrowTime, spins faster, shrinks away before ShrinkEndTime.
class OEff_Boss_90002_Charge : public OEff_BossCharge {
  BUNKER_COMPONENT(OEff_Boss_90002_Charge)
public:
  engine::Ref<engine::Object> Spin;  ///< optional
  engine::Vec2 GrowTime{0.0f, 3.0f};
  engine::Vec2 SpinMul{0.7f, 1.2f};
  engine::Vec2 SpinSpeed{60.0f, 720.0f};  ///< degrees per second before and after the growth
  engine::Vec3 SpinScale{1.0f, 1.0f, 1.0f};
  float SpinAngle = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_BossCharge::DescribeFields(f);
    f.Field("Spin", &OEff_Boss_90002_Charge::Spin);
    f.Field("GrowTime", &OEff_Boss_90002_Charge::GrowTime);
    f.Field("SpinMul", &OEff_Boss_90002_Charge::SpinMul);
    f.Field("SpinSpeed", &OEff_Boss_90002_Charge::SpinSpeed);
  }

  using OEff_BossCharge::OnPlay;
  void OnPlay() override;
  void Pose(float t) override;

protected:
  void Awake() override;
  void Tick(float deltatime) override;
};

/// The talisman ring: papers circle on a flat ellipse and fade in and out with the strike.
class OEff_Boss_90002_TalismanRing : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Boss_90002_TalismanRing)
public:
  std::vector<engine::render::SpriteRenderer*> Papers;  ///< the children named "Paper*", in order
  engine::Ref<engine::render::SpriteRenderer> Circle;
  engine::Vec2 PaperIn{9.0f, 19.0f};    ///< frames of the fade-in
  engine::Vec2 PaperOut{35.0f, 42.0f};  ///< frames of the fade-out
  float PaperCycle = 39.0f;             ///< frames of one turn
  float Fps = 30.0f;
  engine::Vec2 Radius{0.32f, 0.058f};
  engine::Vec2 Height{0.095f, 0.133f};
  float PaperAspect = 0.71f;
  engine::render::Color RingColor{1.0f, 0.84f, 0.38f, 0.68f};
  engine::render::Color PaperColor{1.0f, 1.0f, 1.0f, 1.0f};

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("Circle", &OEff_Boss_90002_TalismanRing::Circle);
  }

  using OEff_Timer::OnPlay;
  void OnPlay() override;
  /// Poses the ring for `time` seconds of the strike animation.
  void SetAttackTime(float time);

protected:
  void Awake() override;
};
