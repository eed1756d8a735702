#pragma once
// Small effect kinds placed on the map like any effect: the layered HP gauge under an elite
// enemy, the shield look of an enemy with shield charges, a boss beam from a moving start point
// to an end point, the growing shock wave of the bunker's shield and the bunker's steam gauge.
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/render_math.h"
#include "engine/render/sprite_renderer.h"

/// Layered HP gauge: each colour pair shows one layer of HP; layers empty in turn.
class OEff_HP : public OEff {
  BUNKER_COMPONENT(OEff_HP)
public:
  std::vector<engine::render::Color> HPColor;  ///< one per layer and one more
  /// [0] the back bar, [1] the front bar (material float "_Amount" is its fill).
  std::vector<engine::Ref<engine::render::SpriteRenderer>> Gauge;

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("HPColor", &OEff_HP::HPColor);
    f.Field("Gauge", &OEff_HP::Gauge);
  }

  /// Shows the object's HP (an enemy calls it after each HP change).
  void SetHP(const BattleObjBase* enemy);
  /// Shows hp of maxhp. Fewer than two colours or maxhp not above 0 shows nothing new.
  void SetHP(float hp, float maxhp);

  /// What the gauge shows now: back colour, front colour, fill.
  struct View {
    int backColor = 0;
    int frontColor = 0;
    float fill = 0.0f;
  };
  const View& GetView() const { return m_View; }

private:
  View m_View;
};

/// The shield look of an enemy: fades from full strength with all charges to MinAlpha.
class OEff_Monster_Shield : public OEff {
  BUNKER_COMPONENT(OEff_Monster_Shield)
public:
  float MinAlpha = 0.35f;
  std::vector<engine::render::Color> BaseColor;  ///< start colour per particle system, read once

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("MinAlpha", &OEff_Monster_Shield::MinAlpha);
  }

  /// Shows how many of max charges remain.
  void SetRemain(int remain, int max);
  /// The alpha factor last applied.
  float GetAlphaFactor() const { return m_Alpha; }

private:
  bool m_ColorsRead = false;
  float m_Alpha = 1.0f;
};

/// A boss beam from a start object to a fixed end point.
class OEff_Boss_Beam : public OEff {
  BUNKER_COMPONENT(OEff_Boss_Beam)
public:
  enum class EState : int32_t { Start = 0, Atk = 1 };

  engine::Ref<engine::Object> StartEff;  ///< start visual
  engine::Ref<engine::render::ParticleSystemComponent> BeamEff;  ///< the stretched beam
  engine::Ref<engine::Object> EndEff;    ///< end visual
  engine::Ref<engine::Object> StartTarget;  ///< what the beam starts from
  EState State = EState::Start;
  engine::Vec3 EndPos;
  TimeInfo CheckTime;

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("StartEff", &OEff_Boss_Beam::StartEff);
    f.Field("BeamEff", &OEff_Boss_Beam::BeamEff);
    f.Field("EndEff", &OEff_Boss_Beam::EndEff);
  }

  using OEff::OnPlay;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;
  void SetStartTarget(engine::Object* start) { StartTarget = engine::Ref<engine::Object>(start); }
  void SetTargetPos(engine::Vec3 target) { EndPos = target; }
  /// Start only aims; Atk shows the beam and its end and runs out with CheckTime.
  void StateChange(EState state);
};

/// The bunker shield's shock wave: grows at Speed to MaxArea, hitting what it touches each frame.
class OEff_Bunker_Shield_Wave : public OEff {
  BUNKER_COMPONENT(OEff_Bunker_Shield_Wave)
public:
  engine::Vec3 SScale;                 ///< start scale
  engine::Vec3 EScale{1.0f, 1.0f, 1.0f};  ///< end scale
  float MaxArea = 0.0f;
  float RunTime = 0.0f;

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("SScale", &OEff_Bunker_Shield_Wave::SScale);
  }

  using OEff::OnPlay;
  void SetMaxArea(float area);
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;
};

/// The bunker's steam gauge.
class OEff_Bunker_Steam_Gauge : public OEff {
  BUNKER_COMPONENT(OEff_Bunker_Steam_Gauge)
public:
  engine::Ref<engine::render::SpriteRenderer> Gauge;  ///< material float "_Amount" is its fill

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("Gauge", &OEff_Bunker_Steam_Gauge::Gauge);
  }

  /// Fill of the gauge, held to 0..1.
  void SetAmount(float amount);
  float GetAmount() const { return m_Amount; }

private:
  float m_Amount = 0.0f;
};
