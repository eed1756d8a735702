#pragma once
// The wind boss: it charges while a glow follows its hand along a recorded path, marks the
// bunker when it strikes, and throws a wind blade that splits on the bunker, shaking the
// screen; the blade's arrival deals the enemy attack's damage.
#include <vector>

#include "battle/effects/o_eff_boss_90003.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90003 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90003)
public:
  /// Attack values.
  struct AtkData90003 {
    float Speed = 15.0f;             ///< the blade's speed, map units per second
    float WarnTime = 1.8333334f;     ///< the warning's shrink time
    float EndMargin = 0.1f;
    float HitLife = 0.65f;
    engine::Vec2 HitShake{18.0f, 14.0f};  ///< amplitude of the first hit, of later hits
    float HitShakeTime = 0.32f;
    /// (x, y, t): a point in the boss's local space and the cast's animation time it is there.
    std::vector<engine::Vec3> FanPath;
    AtkData90003();
  };

  AtkData90003 Atk90003;

  OEnemy_90003();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90003", &OEnemy_BossIntro::Intro);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  /// The FanPath point at cast time t (local space).
  engine::Vec3 FanPoint(float t) const;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  OEff_Boss_90003_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }
  OEff_Boss_90003_Atk* GetAtkEff() const { return AtkEff.Get(); }

protected:
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;

private:
  void ClearWarn();
  void StartAtkEff();
  void AtkMoveEndCB(OEff_Boss_90003_Atk* shot);

  BossEffSlot<OEff_Boss_90003_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  BossEffSlot<OEff_Boss_90003_Atk> AtkEff;
  BossEffSlot<OEff> HitEff;
  int AtkCnt = 0;
  bool IsAtkWait = false;
  bool IsAtkFire = false;
  engine::Vec3 Launch;
};
