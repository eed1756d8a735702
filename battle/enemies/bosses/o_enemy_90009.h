#pragma once
// The crack giant: it enters on a clock of its own (a streak lands and glows, the giant drops in
// and lands, and its roar pulls the glow into its mouth), then slams the ground: its casting pose
// charges at its hand, a warning shrinks over the bunker as the pose ends, the strike swells with
// two puffs and grips, and its attack event sends a fast crack to the bunker, which deals the
// damage when it arrives. With no bunker in play there is no warning, slam or crack.
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90009 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90009)
public:
  /// Entrance timing (seconds of IntroRunTime) and shake strengths.
  struct IntroData90009 {
    float SignShake = 7.0f;
    float FallStart = 0.3f;
    float FallTime = 0.45f;
    float FallShake = 12.0f;
    float DropStart = 1.2f;
    float Arrive = 1.55f;
    float ArriveShake = 19.0f;
    float RoarAfter = 0.4f;
    float StandDrop = 0.11f;
    float SizeMul = 0.85f;
    float RoarShake = 18.0f;
  };
  /// Attack timing (seconds) and strengths.
  struct AtkData90009 {
    float CrackTime = 0.1f;
    float WarnTime = 0.8f;
    engine::Vec2 HitShake{21.0f, 16.0f};
    float HitShakeTime = 0.55f;
    float SwellTime = 0.2f;
    float ShrinkTime = 1.21f;
  };
  static constexpr float ROAR_FIRE = 0.33333334f;  ///< the glow's pull into the mouth
  static constexpr float BODY_H = 1.35f;           ///< boss scales above the screen top the fall starts

  IntroData90009 Intro90009;
  AtkData90009 Atk90009;

  OEnemy_90009();
  static void DescribeFields(auto& f) { OEnemy_BossIntro::DescribeFields(f); }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;
  float IntroBandTime() const override { return Intro90009.Arrive - 0.15f; }

  /// The roar's length, or 1.5 s without one.
  float RoarTime() const;

  // --- read-outs ----------------------------------------------------------------------------
  float GetIntroRunTime() const { return IntroRunTime; }
  int GetAtkCnt() const { return AtkCnt; }
  float GetAtkAnimTime() const { return AtkAnimTime; }
  OEff_Move* GetAtkEff() const { return AtkEff.Get(); }
  OEff_Boss_90001_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90001_FallLand* GetFallLandEff() const { return FallLandEff.Get(); }
  engine::Object* GetGripDrops() const { return GripDrops.Get(); }
  engine::Object* GetGripRing() const { return GripRing.Get(); }

protected:
  void StartIdleProc(float dt) override;
  void IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e) override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void SpineAnimComplate(engine::anim::TrackEntry& entry) override;
  void StartActiveAtk() override;

private:
  void FallEndCB();
  void StartChargeEff();
  void StartWarnEff();
  void StartSlam();
  void AtkMoveEndCB(OEff_Move* crack);
  void PoseStrike();
  /// Bunker 0 of the map while it plays and lives, else null.
  BattleObjBase* PlayingBunker() const;
  engine::Vec3 AtkPoint() const;

  float IntroRunTime = 0.0f;
  bool IsIntroDrop = false;
  BossEffSlot<OEff_Move> FallEff;
  BossEffSlot<OEff_Boss_90001_FallLand> FallLandEff;
  BossEffSlot<OEff_Boss_90001_Charge> ChargeEff;
  BossEffSlot<OEff_Move> AtkEff;
  engine::Ref<engine::Object> GripDrops;
  engine::Ref<engine::Object> GripRing;
  int AtkCnt = 0;
  float AtkAnimTime = -1.0f;
  bool IsSwellEff = false;
  bool IsShrinkEff = false;
  bool IsSlamWait = false;
};
