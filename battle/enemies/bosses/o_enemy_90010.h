#pragma once
// The thunder general: it lands after a falling streak, and its roar lights a glow at the front
// of its blade; each attack grows the glow through the casting pose, and the strike marks where a
// wave will meet the bunker, then one frame after its attack event throws a lightning wave from
// just above it that grows as it travels, carries a sinking lightning ball, and bursts at the
// bunker with the damage fixed at the event.
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90010.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90010 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90010)
public:
  /// Attack values (seconds, shares).
  struct AtkData90010 {
    float ChargeMargin = 0.1f;
    float WarnMargin = 0.1f;
    float ReleaseTime = 0.4666667f;
    float WaveTime = 0.3f;
    float WaveScale = 1.0f;
    float HitLife = 1.6f, HitScale = 1.0f;
    engine::Vec2 HitShake{21.0f, 16.0f};
    float HitShakeTime = 0.45f;
  };

  AtkData90010 Atk90010;
  engine::Ref<engine::Object> BladeFront;

  OEnemy_90010();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90010", &OEnemy_BossIntro::Intro);
    f.Field("BladeFront", &OEnemy_90010::BladeFront);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  /// Where the wave leaves: just above the boss.
  engine::Vec3 WaveOrigin() const;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  int GetWaveDamage() const { return WaveDamage; }
  engine::Vec3 GetContact() const { return Contact; }
  OEff_Move* GetAtkEff() const { return AtkEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }
  OEff_Boss_90010_Charge* GetChargeEff() const { return ChargeEff.Get(); }

protected:
  void StartIdleProc(float dt) override;
  void IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e) override;
  void FireRoar() override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;

private:
  void StartChargeEff(float duration);
  void StartWarnEff();
  void StartWave();
  void GrowArc(OEff_Move* wave);
  void PlaceLightning(OEff_Move* wave, float u);
  bool WaveArrived(OEff_Move* wave);
  void DropTarget();
  engine::Vec3 BladePoint() const;
  engine::Vec3 AtkPoint() const;

  BossEffSlot<OEff_Boss_90010_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  BossEffSlot<OEff_Move> AtkEff;
  engine::Ref<BattleObjBase> Target;
  engine::ListenerId TargetEndId = 0;
  engine::Vec3 Contact;
  engine::Vec3 WaveFrom;
  bool IsFired = false;
  bool IsWaveWait = false;
  int WaveDamage = 0;
  int AtkCnt = 0;
};
