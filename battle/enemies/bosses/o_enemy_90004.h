#pragma once
// The troop boss: while it charges, a wedge of soldiers forms up behind it; when it strikes it
// stamps the ground and the troop rushes the bunker under a warning that shrinks for exactly the
// rush time; the troop's arrival bursts on the roof, shakes the screen and deals the boss's main
// damage. The troop and warning live only as long as the strike animation.
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90004.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90004 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90004)
public:
  /// Attack values.
  struct AtkData90004 {
    float EndMargin = 0.1f;
    float Stamp = 0.16666667f;               ///< strike-animation seconds of the stamp
    engine::Vec3 StampOffset{0.325f, 0.0f, 0.0f};  ///< from the boss, times its horizontal scale
    float StampSize = 0.4f;
    float StampLife = 0.35f;
    float FirstShake = 21.0f;
    float NextShake = 16.0f;
    float ShakeTime = 0.45f;
    float HitTime = 1.2f;   ///< life of the roof burst
    float RoofBurst = 2.35f;
    float RoofDust = 0.55f;
  };

  AtkData90004 Atk90004;

  OEnemy_90004();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90004", &OEnemy_BossIntro::Intro);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  bool GetIsCommanded() const { return IsCommanded; }
  bool GetIsStamped() const { return IsStamped; }
  OEff_Boss_90004_Troop* GetTroopEff() const { return TroopEff.Get(); }
  OEff_Boss_90001_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }

protected:
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;

private:
  void StartTroopEff();
  void RemoveAtkEff();
  void AtkMoveEndCB(OEff_Boss_90004_Troop* troop, BattleObjBase* bunker, engine::Vec3 pos);
  engine::Vec3 AtkPos() const;

  BossEffSlot<OEff_Boss_90004_Troop> TroopEff;
  BossEffSlot<OEff_Boss_90001_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  bool IsCommanded = false;
  bool IsStamped = false;
  int AtkCnt = 0;
};
