#pragma once
// The looks of the first bosses' attacks that later bosses share: the charge glow that grows
// while a boss charges (flame, glow and a spinning ring), the warning mark that shrinks on the
// bunker until the blow lands, the screen flash of a roar, and the landing cloud that a roar
// draws into the boss. They deal no damage; the boss does.
#include <string>

#include "battle/effects/o_eff_boss_charge.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/sprite_renderer.h"

/// The charge glow: grows over GrowTime, the ring spins faster, and it shrinks away in the
/// ShrinkTime before ShrinkEndTime.
class OEff_Boss_90001_Charge : public OEff_BossCharge {
  BUNKER_COMPONENT(OEff_Boss_90001_Charge)
public:
  engine::Ref<engine::Object> Flame;  ///< optional parts
  engine::Ref<engine::Object> Glow;
  engine::Ref<engine::Object> Ring;
  engine::Vec2 GrowTime{0.3f, 2.4f};   ///< seconds: growth starts, growth ends
  float FlameMax = 2.0f;
  float GlowMax = 2.0f;
  engine::Vec2 RingMul{2.2f, 0.5f};    ///< ring size before and after the growth
  engine::Vec2 RingSpin{180.0f, 900.0f};  ///< degrees per second before and after the growth
  engine::Vec3 FlameScale{1.0f, 1.0f, 1.0f};  ///< the parts' scales at creation
  engine::Vec3 GlowScale{1.0f, 1.0f, 1.0f};
  engine::Vec3 RingScale{1.0f, 1.0f, 1.0f};
  float RingAngle = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_BossCharge::DescribeFields(f);
    f.Field("Flame", &OEff_Boss_90001_Charge::Flame);
    f.Field("Glow", &OEff_Boss_90001_Charge::Glow);
    f.Field("Ring", &OEff_Boss_90001_Charge::Ring);
    f.Field("GrowTime", &OEff_Boss_90001_Charge::GrowTime);
    f.Field("FlameMax", &OEff_Boss_90001_Charge::FlameMax);
    f.Field("GlowMax", &OEff_Boss_90001_Charge::GlowMax);
    f.Field("RingMul", &OEff_Boss_90001_Charge::RingMul);
    f.Field("RingSpin", &OEff_Boss_90001_Charge::RingSpin);
  }

  using OEff_BossCharge::OnPlay;
  void OnPlay() override;
  /// Poses the parts for `t` seconds after play.
  void Pose(float t) override;

protected:
  void Awake() override;
  void Tick(float deltatime) override;
};

/// The warning mark: shrinks to EndScale of its size over ShrinkTime; its timer ends it.
class OEff_Boss_90001_Warn : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Boss_90001_Warn)
public:
  float EndScale = 0.46f;
  engine::Vec3 StartScale{1.0f, 1.0f, 1.0f};
  float ShrinkTime = 1.0f;
  float RunTime = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("EndScale", &OEff_Boss_90001_Warn::EndScale);
  }

  using OEff_Timer::OnPlay;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;
  /// Shrinks over `time` seconds (at least 0.01) and lives that long.
  void SetShrink(float time);
};

/// A screen flash: a plate fitted to the camera that fades from StartAlpha over FadeTime.
class OEff_Boss_90001_Flash : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Boss_90001_Flash)
public:
  engine::Ref<engine::render::SpriteRenderer> Plate;
  float StartAlpha = 0.43f;
  float FadeTime = 0.25f;
  float RunTime = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("Plate", &OEff_Boss_90001_Flash::Plate);
    f.Field("StartAlpha", &OEff_Boss_90001_Flash::StartAlpha);
    f.Field("FadeTime", &OEff_Boss_90001_Flash::FadeTime);
  }

  using OEff_Timer::OnPlay;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;

private:
  void SetAlpha(float a);
};

/// The landing cloud of a falling boss, drawn into the boss by StartSuck.
class OEff_Boss_90001_FallLand : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Boss_90001_FallLand)
public:
  float SuckScale = 0.2f;
  engine::Vec3 StartPos;
  engine::Vec3 EndPos;
  engine::Vec3 StartScale{1.0f, 1.0f, 1.0f};
  float SuckTime = 0.01f;
  float RunTime = 0.0f;
  bool IsSuck = false;
  std::string BaseLayer;  ///< the renderers' sorting layer at creation

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("SuckScale", &OEff_Boss_90001_FallLand::SuckScale);
  }

  using OEff_Timer::OnPlay;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;
  /// Draws the cloud to `to` within `time` seconds (at least 0.01), in front ("Eff").
  void StartSuck(engine::Vec3 to, float time);

protected:
  void Awake() override;

private:
  void SetLayer(const std::string& layer);
};
