#pragma once
// The hex king: it descends on a lightning bolt into its standing place and roars while an orb
// forms in its hand; each attack grows the orb over the casting time, marks the bunker, raises a
// ring of talismans and strikes at the attack event. Every HP line it passes calls a run of the
// stage's ordinary enemies.
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90002.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90002 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90002)
public:
  /// Entrance timing (seconds), strengths and shares.
  struct IntroData90002 {
    float SignShake = 7.0f, SignTime = 0.35f;
    float BoltStart = 0.35f, BoltLife = 1.2f, BoltShake = 12.0f, BoltShakeTime = 0.4f;
    float DescendStart = 1.2f, Arrive = 1.55f, BandLead = 0.15f;
    float ArriveShake = 19.0f, ArriveShakeTime = 0.5f, ArriveLife = 2.5f;
    float RoarAfter = 0.4f, CastLife = 1.5f, GroundLife = 0.65f, GroundSize = 1.2f, FlashLife = 0.25f;
    float CastShake = 18.0f, CastShakeTime = 0.6f, RoarFire = 0.5f;
    float LandMix = 0.3f, RoarMix = 0.1f, Timeout = 0.1f, StandDrop = 0.11f, SizeMul = 0.85f;
    static bool FromJson(const nlohmann::json& j, IntroData90002& out, std::string& error);
    [[nodiscard]] nlohmann::json ToJson() const;
  };
  /// Summons on HP lines: the stage list entry, enemies per line, seconds over which they come.
  struct SummonData90002 {
    int Pos = 0;
    int Cnt = 10;
    float CallTime = 10.0f;
  };
  /// Orb growth (frames at Fps), warning, hit.
  struct AtkData90002 {
    float OrbSize = 0.5f, OrbMax = 2.0f;
    engine::Vec2 GrowFrames{38.0f, 74.0f};
    float ChargeTail = 0.1f, Dim = 0.25f;
    engine::Vec2 DimFrames{3.0f, 16.0f};
    float Fps = 30.0f, WarnTime = 1.1333333f, HitLife = 1.6f;
    engine::Vec2 HitShake{21.0f, 16.0f};
    float HitShakeTime = 0.55f;
  };

  IntroData90002 Intro90002;
  SummonData90002 Summon90002;
  AtkData90002 Atk90002;
  engine::Ref<engine::Object> TalismanPos;

  OEnemy_90002();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90002", &OEnemy_90002::Intro90002);
    f.Field("TalismanPos", &OEnemy_90002::TalismanPos);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;
  float IntroBandTime() const override { return Intro90002.Arrive - Intro90002.BandLead; }

  // --- read-outs ----------------------------------------------------------------------------
  int GetSummonLeft() const { return SummonLeft; }
  float GetSummonWait() const { return SummonWait; }
  int GetAtkCnt() const { return AtkCnt; }
  OEff_Move* GetAtkEff() const { return AtkEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }
  OEff_Boss_90002_TalismanRing* GetTalismanRing() const { return TalismanRing.Get(); }

protected:
  void StartIdleProc(float dt) override;
  void IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e) override;
  void FireRoar() override;
  void StateStart(EState state) override;
  void Atk(float deltatime) override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;
  void OnHPLine(float line) override;

private:
  void StartAtkEff();
  void StartChargeEff();
  void StartWarnEff();
  void EndAttack();
  void ProcSummon(float dt);
  OEff_Boss_90002_Charge* PlayCharge(EEffName name, engine::Vec3 pos, float life, float size = 1.0f);
  engine::Vec3 AtkPoint() const;

  BossEffSlot<OEff> IntroCircleEff;
  BossEffSlot<OEff> IntroTrailEff;
  BossEffSlot<OEff_Move> AtkEff;
  BossEffSlot<OEff_Boss_90002_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90002_Charge> ChargeHandEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  BossEffSlot<OEff_Boss_90002_TalismanRing> TalismanRing;
  engine::Ref<BattleObjBase> Target;
  engine::ListenerId TargetEndId = 0;
  int SummonLeft = 0;
  float SummonWait = 0.0f;
  int AtkCnt = 0;
  bool IsAttackFired = false;
};
