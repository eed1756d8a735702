#pragma once
// The breath boss: it lands under a falling flash, roars, and once its entrance is over calls two
// groups of ten of the stage's enemies one by one. Each attack draws a staff and an idol together
// between its eyes; the strike marks the roof below it, flickers a ring of mouths, and one frame
// after the attack event breathes a wave onto the roof that bursts there with the damage fixed at
// the event, as the charge splits apart.
#include <array>

#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90008.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90008 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90008)
public:
  /// Summon groups: stage-list positions, sizes, the longest random wait between two summons.
  struct SummonData90008 {
    int Pos1 = 0, Cnt1 = 10, Pos2 = 1, Cnt2 = 10;
    float GapMax = 2.0f;
  };
  /// Attack values (seconds, shares).
  struct AtkData90008 {
    float EndMargin = 0.1f;
    float WarnLead = 0.4666667f;
    float WaveTime = 0.2333333f;
    float HitLife = 0.5f, BurstSize = 1.77f;
    float RingSize = 0.84f, RingLife = 0.5333333f;
    engine::Vec2 HitShake{21.0f, 16.0f};
    float HitShakeTime = 0.45f;
  };

  float SplitStart = 0.8f;  ///< strike time from which the charge shows its split
  engine::Vec2 FallLight{0.5f, 0.34f};  ///< life and size of the flash where the falling effect lands
  SummonData90008 Summon90008;
  AtkData90008 Atk90008;
  engine::Ref<engine::Object> LeftEyePos;
  engine::Ref<engine::Object> RightEyePos;

  OEnemy_90008();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90008", &OEnemy_BossIntro::Intro);
    f.Field("LeftEyePos", &OEnemy_90008::LeftEyePos);
    f.Field("RightEyePos", &OEnemy_90008::RightEyePos);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  int GetSummonGroup() const { return SummonGroup; }
  int GetSummonLeft() const { return SummonLeft; }
  float GetSummonWait() const { return SummonWait; }
  int GetWaveDamage() const { return WaveDamage; }
  engine::Vec3 GetRoof() const { return Roof; }
  OEff_Boss_90008_Wave* GetAtkEff() const { return AtkEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }
  OEff_Boss_90008_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  /// The ring of the last burst, whose parts wear the burst's shock while it plays.
  OEff* GetShockRing() const { return ShockRingEff.Get(); }
  engine::Object* GetMouthPart(int i) const { return Pack_Mouth[static_cast<std::size_t>(i)].Get(); }

protected:
  void StartIdleProc(float dt) override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;

private:
  void StartFall();
  void StartChargeEff(float duration);
  void StartWarnEff();
  void StartWave(float dt);
  bool WaveArrived(OEff_Move* wave);
  void ShockRing(OEff* burst, OEff* ring);
  void ProcIntroSummon(float dt);
  void NextSummonGroup();
  void StartIntroSummon();
  void PoseMouths(float t);
  void DropTarget();
  bool RayToBunker(engine::Vec3 from, engine::Vec3& hit) const;
  engine::Vec3 AtkPoint() const;

  BossEffSlot<OEff_Move> FallEff;
  BossEffSlot<OEff_Boss_90008_Wave> AtkEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  BossEffSlot<OEff_Boss_90008_Charge> ChargeEff;
  std::array<engine::Ref<engine::Object>, 7> Pack_Mouth;
  engine::Ref<OEff> ShockRingEff;
  engine::Ref<BattleObjBase> Target;
  engine::ListenerId TargetEndId = 0;
  engine::Vec3 Roof;
  engine::Vec3 Mouth;
  int SummonGroup = 0;
  int SummonLeft = 0;
  float SummonWait = 0.0f;
  bool IsFired = false;
  bool IsWaveWait = false;
  int WaveDamage = 0;
  float WaveRemaining = 0.0f;
  int AtkCnt = 0;
};
