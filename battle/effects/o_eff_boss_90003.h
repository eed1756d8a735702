#pragma once
// The looks of the wind boss: its charge that follows the hand and turns into a sweep when it
// strikes, the wind blade that flies at the bunker and opens on the way, and the wind that
// splits in two where it hits.
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_move.h"
#include "engine/render/line_renderer.h"

/// The charge: the 90001 glow, motes late in the cast and a sweep trail in the strike.
class OEff_Boss_90003_Charge : public OEff_Boss_90001_Charge {
  BUNKER_COMPONENT(OEff_Boss_90003_Charge)
public:
  engine::Ref<engine::Object> Motes;
  engine::Ref<engine::render::TrailRenderer> Sweep;
  float GlowTime = 1.6666666f;   ///< seconds of the cast over which the charge grows in
  float MoteTime = 2.2f;         ///< cast time from which the motes show
  float SweepStart = 0.76666665f;  ///< strike time from which the sweep trail draws
  float SweepTime = 1.0f;        ///< strike seconds over which it grows from SweepScale to 1
  float SweepScale = 0.5f;
  engine::Vec3 StartScale{1.0f, 1.0f, 1.0f};

  static void DescribeFields(auto& f) {
    OEff_Boss_90001_Charge::DescribeFields(f);
    f.Field("Motes", &OEff_Boss_90003_Charge::Motes);
    f.Field("Sweep", &OEff_Boss_90003_Charge::Sweep);
    f.Field("GlowTime", &OEff_Boss_90003_Charge::GlowTime);
    f.Field("MoteTime", &OEff_Boss_90003_Charge::MoteTime);
    f.Field("SweepStart", &OEff_Boss_90003_Charge::SweepStart);
    f.Field("SweepTime", &OEff_Boss_90003_Charge::SweepTime);
    f.Field("SweepScale", &OEff_Boss_90003_Charge::SweepScale);
  }

  using OEff_Boss_90001_Charge::OnPlay;
  void OnPlay() override;
  /// Poses for `t` seconds of the cast (isAttack false) or of the strike (true).
  void SetPose(float t, bool isAttack);
};

/// The wind blade: flies like any moving effect and opens from its closed to its open size.
class OEff_Boss_90003_Atk : public OEff_Move {
  BUNKER_COMPONENT(OEff_Boss_90003_Atk)
public:
  engine::Ref<engine::Object> Blade;
  engine::Ref<engine::render::SpriteRenderer> Wind;
  engine::Vec2 BodyHeight{1.2230533f, 140.0f};  ///< map units, pixels of the boss's body
  engine::Vec2 Closed{36.0f, 8.0f};     ///< pixels
  engine::Vec2 Open{145.0f, 32.0f};
  float OpenTime = 0.13333334f;
  float WindScale = 1.0f;
  engine::Vec2 StartWind{212.0f, 43.0f};
  engine::Vec2 EndWind{282.0f, 56.0f};
  float FlightGrow = 0.46666667f;
  float OpenAge = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("Blade", &OEff_Boss_90003_Atk::Blade);
    f.Field("Wind", &OEff_Boss_90003_Atk::Wind);
    f.Field("WindScale", &OEff_Boss_90003_Atk::WindScale);
  }

  void Proc(float deltatime, float runtime) override;
  /// Starts the opening again and turns the blade along `direction`.
  void SetWind(engine::Vec3 direction);

private:
  void ShapeWind(engine::Vec3 direction);
};

/// The split wind: two halves part, rise, tilt apart and fade within SplitTime.
class OEff_Boss_90003_Hit : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Boss_90003_Hit)
public:
  engine::Ref<engine::render::SpriteRenderer> Left;
  engine::Ref<engine::render::SpriteRenderer> Right;
  float StartOffset = 0.31668434f;
  float SplitTime = 0.36666667f;
  engine::Vec2 Spread{0.48f, 0.173f};
  float SplitAngle = 33.0f;
  float SplitAge = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("Left", &OEff_Boss_90003_Hit::Left);
    f.Field("Right", &OEff_Boss_90003_Hit::Right);
  }

  using OEff_Timer::OnPlay;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;

private:
  void Pose();
};
