#pragma once
// The dumpling boss: while it casts, steam rises from the basket it swings along a recorded path
// to its hand, and part-way through a warning starts shrinking on the bunker's edge; its strike
// lobs a dumpling that flies in an arc to the bunker's surface, flies on from where it is when
// that surface moved, and bursts there with crumbs, a shake and the boss's attack. For a short
// while after the throw the strike animation's attachments are held at a slowed release pose,
// also across the return to idle.
#include <list>
#include <map>
#include <vector>

#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90006.h"
#include "battle/enemies/bosses/o_enemy_boss_intro.h"
#include "engine/anim/skeleton.h"

class OEnemy_90006 : public OEnemy_BossIntro {
  BUNKER_COMPONENT(OEnemy_90006)
public:
  /// Attack values.
  struct AtkData90006 {
    float Speed = 15.0f;            ///< the shot's throw speed
    float ContactMargin = 0.025f;   ///< largest drift of the contact point without re-aiming
    float WarnStart = 2.1666667f;   ///< casting-animation time of the warning
    float WarnTime = 4.4f;          ///< its shrink time
    float EndMargin = 0.1f;
    float HitLife = 0.65f;
    float HitSize = 1.52f;
    engine::Vec2 PressX{1.0f, 1.54f};  ///< the dumpling's width over its life
    engine::Vec2 PressY{1.0f, 0.22f};  ///< and its height
    int CrumbPairs = 3;
    float CrumbLife = 0.36f;
    float CrumbSpeed = 1.1f;
    float CrumbSize = 0.126f;
    engine::Vec2 HitShake{19.0f, 15.0f};  ///< first hit, later hits
    float HitShakeTime = 0.35f;
    std::vector<engine::Vec3> BasketPath;  ///< the basket during the cast (x, y, t)
    AtkData90006();
  };

  AtkData90006 Atk90006;
  /// The basket during the roar (x, y, t); its roar effect follows it.
  std::vector<engine::Vec3> IntroBasketPath;

  OEnemy_90006();
  static void DescribeFields(auto& f) {
    OEnemy_BossIntro::DescribeFields(f);
    f.Field("Intro90006", &OEnemy_BossIntro::Intro);
  }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;

  /// The world point of a path at animation time t; the attack point without two keys.
  engine::Vec3 BasketPosition(const std::vector<engine::Vec3>& keys, float t) const;
  /// Where a shot from `from` meets the bunker: its enabled collider's closest point, else the
  /// edge of the circle of half its largest body size (from itself when inside), with from's z.
  static engine::Vec3 BunkerSurface(const BattleObjBase& bunker, engine::Vec3 from);
  /// The strike-animation frame shown at play frame F of the release hold.
  static float ReleaseFrame(float F);
  /// Squashes a hit's "Dumpling" particles and throws its crumbs.
  void PressDumpling(OEff* hit) const;

  // --- read-outs ----------------------------------------------------------------------------
  int GetAtkCnt() const { return AtkCnt; }
  std::size_t GetShotCount() const;
  OEff_Boss_90006_Atk* GetShot() const;  ///< the newest shot in flight
  OEff_Boss_90006_Charge* GetChargeEff() const { return ChargeEff.Get(); }
  OEff_Boss_90001_Warn* GetWarnEff() const { return WarnEff.Get(); }
  OEff* GetRoarEff() const { return RoarEff.Get(); }
  bool GetIsReleaseHeld() const { return releaseAnimation != nullptr; }
  bool GetIsReleaseApplied() const { return releaseApplied; }

protected:
  void StartSpineAnimPlay(SpineAnim ani) override;
  void StartActiveAtk() override;
  void OnRoarEff(OEff* roar) override;
  engine::Vec3 RoarPosition() const override;

private:
  struct Shot {
    BossEffSlot<OEff_Boss_90006_Atk> eff;
    BossEffSlot<BattleObjBase> aim;
    BossEffSlot<OEff_Boss_90001_Warn> warn;
    bool done = false;
  };

  void StartAtkEff();
  void AimAt(OEff_Boss_90006_Atk& shot, OEff_Boss_90001_Warn* warn, engine::Vec3 contact);
  void AtkMoveEnd(OEff_Throw* eff);
  void EndShot(Shot& shot, bool remove);
  Shot* FindShot(const OEff* eff);
  void Prune();
  engine::Vec3 AtkPos() const;
  void PlaceWarning();

  void BeginReleasePose();
  void EndReleasePose();
  void RestoreReleaseSlots();
  void ShowReleasePose();

  std::list<Shot> Shots;
  std::list<BossEffSlot<OEff>> Hits;
  BossEffSlot<OEff_Boss_90006_Charge> ChargeEff;
  BossEffSlot<OEff_Boss_90001_Warn> WarnEff;
  BossEffSlot<OEff> RoarEff;
  BossEffSlot<BattleObjBase> Target;
  bool IsAtkWait = false;
  bool IsAtkFire = false;
  bool IsWarn = false;
  int AtkCnt = 0;

  const engine::anim::AnimationData* releaseAnimation = nullptr;
  std::map<int, engine::anim::Slot::Pose> releaseSlots;
  bool releaseApplied = false;
  bool releaseInIdle = false;
  engine::anim::SkeletonAnimation::HookId releaseBefore = 0;
  engine::anim::SkeletonAnimation::HookId releaseAfter = 0;
};
