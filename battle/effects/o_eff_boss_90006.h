#pragma once
// The looks of the dumpling boss: the steam that rises from its basket to its hand while it
// casts, and the dumpling it lobs at the bunker, which grows, spins and is pushed towards the
// point of contact while a flash shows at the mouth and steam trails back to it. They deal no
// damage; the boss aims, times and lands the shot.
#include <vector>

#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_charge.h"
#include "battle/effects/o_eff_throw.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/sprite_renderer.h"

/// The steam of the cast: puffs that rise from the basket to the effect along wavering arcs,
/// swelling and vanishing once per cycle, evenly out of phase.
class OEff_Boss_90006_Charge : public OEff_BossCharge {
  BUNKER_COMPONENT(OEff_Boss_90006_Charge)
public:
  std::vector<engine::Ref<engine::Object>> Puffs;
  engine::Vec2 SteamTime{0.56666666f, 4.9333334f};  ///< animation seconds the steam shows
  float Cycle = 0.9f;                               ///< seconds of one rise (at least 0.01)
  engine::Vec2 Arc{0.036f, 0.181f};                 ///< sideways waver, upward bow
  engine::Vec2 PuffScale{1.0f, 0.46f};              ///< size at the basket, at the effect

  static void DescribeFields(auto& f) {
    OEff_BossCharge::DescribeFields(f);
    f.Field("Puffs", &OEff_Boss_90006_Charge::Puffs);
    f.Field("SteamTime", &OEff_Boss_90006_Charge::SteamTime);
    f.Field("Cycle", &OEff_Boss_90006_Charge::Cycle);
    f.Field("Arc", &OEff_Boss_90006_Charge::Arc);
    f.Field("PuffScale", &OEff_Boss_90006_Charge::PuffScale);
  }

  using OEff_BossCharge::OnPlay;
  /// Every puff hidden, then the timer's play.
  void OnPlay() override;
  /// Poses the puffs between the basket at `basket` and the effect for animation time t.
  void SetSteam(engine::Vec3 basket, float t);
};

/// The dumpling shot, a thrown effect.
class OEff_Boss_90006_Atk : public OEff_Throw {
  BUNKER_COMPONENT(OEff_Boss_90006_Atk)
public:
  engine::Ref<engine::render::SpriteRenderer> Dumpling;
  engine::Vec2 GrowScale{0.22f, 1.15f};  ///< size at the mouth, at the end (before the boost)
  float GrowDistance = 3.1f;             ///< shortest flight distance used for progress
  float EndBoost = 1.32f;
  float FlightDistance = 0.0f;
  float FlightScale = 1.0f;
  float Progress = 0.0f;  ///< flight progress, never decreasing
  float Drive = 0.0f;     ///< nearness to contact in the last 0.2 s, never decreasing
  engine::Vec3 Mouth;     ///< set by the boss
  engine::Ref<engine::Object> Flash;  ///< "Pack_1_Circle_Burst"
  engine::Ref<engine::Object> Steam;  ///< "pt_steam"
  bool Released = false;
  engine::Vec3 Launch;
  engine::Vec3 Contact;   ///< set by the boss
  engine::Ref<BattleObjBase> Aim;               ///< kept for the boss
  engine::Ref<OEff_Boss_90001_Warn> Warning;    ///< kept for the boss

  static void DescribeFields(auto& f) {
    OEff_Throw::DescribeFields(f);
    f.Field("Dumpling", &OEff_Boss_90006_Atk::Dumpling);
    f.Field("GrowScale", &OEff_Boss_90006_Atk::GrowScale);
    f.Field("GrowDistance", &OEff_Boss_90006_Atk::GrowDistance);
    f.Field("EndBoost", &OEff_Boss_90006_Atk::EndBoost);
  }

  using OEff_Throw::OnPlay;
  /// Launch, progress and parts at rest, the throw's play, then the first shape.
  void OnPlay() override;
  /// The throw moves, then (while playing) the dumpling is reshaped.
  void Proc(float deltatime, float runtime) override;
  /// Grows, spins and pushes the dumpling for the current position; moves the flash and steam.
  void ResizeDumpling();
};
