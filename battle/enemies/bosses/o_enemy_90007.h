#pragma once
// The seal boss: a seal streaks down onto its standing place before it drops in and roars; each
// attack glows at its hand through the casting pose, then a huge seal falls from above the screen
// onto the bunker's roof, stamps it (mark, dust, flash, shake, one blow) and lifts off again.
// The seal only stamps when the strike's attack event came first and the boss may still strike;
// any new animation (a flinch among them) calls the attack off without damage.
#include <memory>

#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90007.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90007 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90007)
public:
  /// The falling seal of the entrance and the mark it leaves.
  struct SealIntro90007 {
    float FallMargin = 0.2572f;  ///< start height above the camera area's top, of the boss's scale
    float SealSize = 0.271f;
    float MarkSize = 0.45f, MarkLife = 0.83f, MarkFade = 0.6f;
  };
  /// Attack values (seconds, shares).
  struct AtkData90007 {
    float ChargeEnd = 2.5666666f;  ///< casting-animation time at which the glow ends
    float EndMargin = 0.1f;
    float MarkOffset = 0.095f;
    float MarkLife = 0.78f, Fade = 0.3f;
    float RoofDust = 0.53f;
    float RoofFlash = 1.36f, RoofFlashTime = 0.3f;
    engine::Vec2 HitShake{21.0f, 16.0f};  ///< first stamp, every later one
    float HitShakeTime = 0.45f;
  };

  SealIntro90007 Seal90007;
  AtkData90007 Atk90007;

  OEnemy_90007();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90007", &OEnemy_BossIntro::Intro);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  bool GetIsPointed() const { return IsPointed; }
  bool GetIsStamped() const { return IsStamped; }
  engine::Vec3 GetRoof() const { return Roof; }
  OEff_Move* GetFallSeal() const { return FallSeal.Get(); }
  OEff_Boss_90001_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90007_Seal* GetSealEff() const { return SealEff.Get(); }

protected:
  void StartIdleProc(float dt) override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;
  void SpineAnimComplate(engine::anim::TrackEntry& entry) override;

private:
  void StartSealFall();
  void BeginDrop(const std::shared_ptr<engine::anim::TrackEntry>& entry);
  bool CanStamp() const;
  void UpdateSeal(float t);
  void Stamp();
  void ShowMark(engine::Vec3 pos, float size, float life, float fade);
  void RemoveAtkEff();
  engine::Vec3 AtkPoint() const;

  BossEffSlot<OEff_Move> FallSeal;
  BossEffSlot<OEff_Boss_90001_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90007_Seal> SealEff;
  std::shared_ptr<engine::anim::TrackEntry> AttackTrack;
  engine::Ref<BattleObjBase> TargetBunker;
  engine::ListenerId TargetEndId = 0;
  engine::Vec3 Roof;
  bool IsPointed = false;
  bool IsStamped = false;
  int AtkCnt = 0;
};
