#pragma once
// The chief boss: it drops from the top of the screen into its standing place on a clock of its
// own, roars (drawing the landing cloud into itself), and fights from where it stands: each
// attack charges a projectile at its attack point for the casting time, marks the bunker and
// hurls the projectile at it.
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90001 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90001)
public:
  /// Entrance timing (seconds) and shake strengths.
  struct IntroData90001 {
    float SignShake = 7.0f;
    float FallStart = 0.4f;
    float FallTime = 0.45f;
    float FallShake = 12.0f;
    float DropStart = 1.2f;
    float Arrive = 1.55f;
    float ArriveShake = 19.0f;
    float RoarAfter = 0.4f;
    float StandDrop = 0.11f;
    float SizeMul = 0.85f;
    float RoarShake = 20.0f;
    static bool FromJson(const nlohmann::json& j, IntroData90001& out, std::string& error);
    [[nodiscard]] nlohmann::json ToJson() const;
  };
  /// Attack timing and strengths.
  struct AtkData90001 {
    float FlyTime = 0.38f;
    float WarnTime = 0.7f;
    engine::Vec2 HitShake{21.0f, 16.0f};  ///< first hit, later hits
    float HitShakeTime = 0.55f;
  };

  static constexpr float ROAR_FIRE = 0.33333334f;  ///< seconds the landing cloud is drawn in
  static constexpr float BODY_H = 1.08f;           ///< boss scales above the screen top the fall starts
  static constexpr float BUCKLE_Y = 0.31f;         ///< boss scales above the stand the cloud is drawn to

  IntroData90001 Intro90001;
  AtkData90001 Atk90001;

  OEnemy_90001();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90001", &OEnemy_90001::Intro90001);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;
  float IntroBandTime() const override { return Intro90001.Arrive - 0.15f; }

  // --- read-outs ----------------------------------------------------------------------------
  float GetIntroRunTime() const { return IntroRunTime; }
  int GetAtkCnt() const { return AtkCnt; }
  OEff_Move* GetAtkEff() const { return AtkEff.Get(); }
  OEff_Boss_90001_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90001_FallLand* GetFallLandEff() const { return FallLandEff.Get(); }
  bool GetIsAtkFire() const { return IsAtkFire; }

protected:
  void StartIdleProc(float dt) override;
  void IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e) override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void SpineAnimComplate(engine::anim::TrackEntry& entry) override;
  void StartActiveAtk() override;

private:
  void FallEndCB();
  void StartAtkEff();
  void StartChargeEff();
  void StartWarnEff();
  void AtkMoveEndCB(OEff_Move* shot);
  void SetReleaseShown(OEff_Move& shot, bool shown);
  engine::Vec3 AtkPoint() const;

  float IntroRunTime = 0.0f;
  bool IsIntroDrop = false;
  BossEffSlot<OEff_Move> Fall90001;
  BossEffSlot<OEff_Boss_90001_FallLand> FallLandEff;
  BossEffSlot<OEff_Move> AtkEff;
  BossEffSlot<OEff_Boss_90001_Charge> ChargeEff;
  BossEffSlot<OEff> ChargeGroundEff;
  int AtkCnt = 0;
  bool IsAtkFire = false;
};
