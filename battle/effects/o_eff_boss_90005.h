#pragma once
// The look of the slam boss's charge: lights that burn on its body while it casts (jets at the
// hands, a glow on the chest, the eyes last), flare with its roar and burst when it strikes. The
// boss places the lights on its charge points every frame and poses them from the animation's
// time alone; the flame wakes it carries as children are posed by the boss too.
#include <span>
#include <vector>

#include "battle/effects/o_eff_boss_charge.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

class OEff_Boss_90005_Charge : public OEff_BossCharge {
  BUNKER_COMPONENT(OEff_Boss_90005_Charge)
public:
  std::vector<engine::Ref<engine::Object>> Lights;  ///< 0-1 jets, 2-3 jets, 4 chest, 5+ eyes
  engine::Vec2 Jets{1.0f, 1.3f};           ///< seconds the jets 2-3 and 0-1 start to grow
  engine::Vec2 Chest{2.0f, 3.2666667f};    ///< the chest light grows over this span
  engine::Vec2 Eyes{3.3f, 3.9666667f};     ///< the eyes grow over this span
  engine::Vec2 Burst{0.06666667f, 0.26666668f};  ///< strike: peak, gone
  float BurstScale = 1.52f;
  float GlowEnd = 1.2333333f;              ///< strike: the chest and eyes are gone by then
  engine::Vec3 JetTime{0.13333334f, 0.33333334f, 1.1666666f};  ///< roar: jets rise, peak, gone
  float JetScale = 1.3f;
  engine::Vec3 GlowTime{0.1f, 0.33333334f, 0.93333334f};       ///< roar: glow rises, peak, gone

  static void DescribeFields(auto& f) {
    OEff_BossCharge::DescribeFields(f);
    f.Field("Lights", &OEff_Boss_90005_Charge::Lights);
    f.Field("Jets", &OEff_Boss_90005_Charge::Jets);
    f.Field("Chest", &OEff_Boss_90005_Charge::Chest);
    f.Field("Eyes", &OEff_Boss_90005_Charge::Eyes);
    f.Field("BurstScale", &OEff_Boss_90005_Charge::BurstScale);
    f.Field("GlowEnd", &OEff_Boss_90005_Charge::GlowEnd);
    f.Field("JetScale", &OEff_Boss_90005_Charge::JetScale);
  }

  using OEff_BossCharge::OnPlay;
  /// The timer's play, then every light hidden.
  void OnPlay() override;
  /// Light i to positions[i] (when given), sized for animation time t of an animation of length
  /// `length`: the cast's growth, the roar's flare (roaring) or the strike's burst (attacking);
  /// `slamTime` is when the strike's glow starts to fade.
  void SetPose(std::span<const engine::Vec3> positions, float t, float length, bool roaring, bool attacking,
               float slamTime);
  /// The size of light i for that pose (what SetPose applies).
  float LightValue(std::size_t i, float t, float length, bool roaring, bool attacking, float slamTime) const;
};
