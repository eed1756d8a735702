#pragma once
// The slam boss: while it casts, charge lights burn on its body; when it strikes, a warning
// shrinks on the bunker's roof, flame wakes trail from its striking hand and chest, and on the
// frame after its attack event a crack runs from its attack point to the roof, leaving small slam
// marks behind it, and bursts there with the damage. Each HP line it falls through makes its
// next cast a big hit: a long cast under a rhythmic shake whose strike deals twenty times the
// damage.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90005.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

class OEnemy_90005 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90005)
public:
  /// The big hit after an HP line.
  struct BigHitData90005 {
    float Time = 11.0f;     ///< length of a big-hit cast
    float DmgMul = 20.0f;   ///< damage factor of its strike
    float Shake = 6.0f;     ///< pulse amplitude
    float ShakeGap = 0.45f; ///< seconds between pulses (at least 0.05)
  };
  /// Attack values.
  struct AtkData90005 {
    float EndMargin = 0.1f;
    float SlamTime = 0.53333336f;  ///< the slam's time in the strike animation
    float CrackTime = 0.3f;        ///< flight time of the crack
    float RoofOffset = 0.118f;     ///< of the bunker's vertical scale above its offset position
    float SlamLife = 0.8f;
    float HitLife = 1.6f;
    engine::Vec2 HitShake{21.0f, 16.0f};  ///< first hit, later hits
    float HitShakeTime = 0.45f;
    float TrailTime = 0.016666668f;  ///< flight seconds between trail marks
    float TrailLife = 0.47f;
    float TrailScale = 0.38f;
    float DustScale = 0.25f;
  };
  static constexpr std::size_t CHARGE_POINTS = 7;
  static constexpr std::size_t FIRE_WAKES = 6;

  /// The charge-light points on the model (at least seven), from the template.
  std::vector<engine::Ref<engine::Object>> ChargePos;
  BigHitData90005 BigHit90005;
  AtkData90005 Atk90005;

  OEnemy_90005();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90005", &OEnemy_BossIntro::Intro);
    f.Field("ChargePos", &OEnemy_90005::ChargePos);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  /// A strike's damage: unchanged, or (spending an armed big hit) DmgMul times it, rounded
  /// halves to even; either way held to the int range.
  int GetBigHitDamage(int64_t damage);
  /// Where a flame wake points: up without a previous pose or when the anchor barely moved, else
  /// back along the motion, leaning at most so far sideways and never down.
  engine::Vec3 WakeBack(engine::Vec3 previous, engine::Vec3 current, float scale) const;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  int GetCastLoop() const { return CastLoop; }
  bool GetIsBigHit() const { return IsBigHit; }
  bool GetIsBigHitNext() const { return IsBigHitNext; }
  int GetCrackDamage() const { return CrackDamage; }
  engine::Vec3 GetRoof() const { return Roof; }
  OEff_Boss_90005_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }
  OEff_Move* GetAtkEff() const { return AtkEff.Get(); }
  engine::Object* GetFireWake(std::size_t i) const { return i < FIRE_WAKES ? FireWake[i].Get() : nullptr; }

protected:
  void StartIdleProc(float dt) override;
  void StartSpineAnimPlay(SpineAnim ani) override;
  void SpineAnimComplate(engine::anim::TrackEntry& entry) override;
  void StartActiveAtk() override;
  void OnHPLine(float line) override;

private:
  float StartCastTime();
  void Proc_BigHitShake(float dt);
  void StartChargeEff(float duration);
  void StartWarnEff(const std::shared_ptr<engine::anim::TrackEntry>& entry);
  bool CanAttack() const;
  void StartSlam(float dt, float runtime);
  void CreateTrail(OEff* source, engine::Vec3 position, float dt);
  bool AtkMoveEndCB(OEff_Move* crack);
  void PoseCharge();
  engine::Vec3 WakeAnchor(const char* bone, engine::Vec3 fallback) const;
  engine::Vec3 AtkPos() const;
  void DropCrack();

  std::array<engine::Vec3, CHARGE_POINTS> ChargePoints{};
  std::array<engine::Ref<engine::Object>, FIRE_WAKES> FireWake;
  engine::Vec3 LastWakeTip;
  engine::Vec3 LastWakeChest;
  bool HasWakePose = false;
  bool IsBigHitNext = false;
  bool IsBigHit = false;
  int CastLoop = 1;
  float BigHitShakeLeft = 0.0f;
  float BigHitShakeWait = 0.0f;
  std::shared_ptr<engine::anim::TrackEntry> Roar;
  std::shared_ptr<engine::anim::TrackEntry> Attack;
  BossEffSlot<BattleObjBase> Target;
  engine::Vec3 Roof;
  BossEffSlot<OEff_Boss_90005_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  BossEffSlot<OEff_Move> AtkEff;
  bool IsFired = false;
  bool IsSlamWait = false;
  int CrackDamage = 0;
  int AtkCnt = 0;
};
