/*
 * Drives a boss whose strike deals its damage when a troop effect reaches the bunker, not when the
 * attack event fires. The frame step creates the troop and gathers it during attack_idle,
 * StartActiveAtk sends it off under a warning, and AtkMoveEndCB lands the blow. StartSpineAnimPlay
 * is the reset point between these phases, clearing effects and flags as the animation changes.
 * IsCommanded and IsStamped hold one strike to a single rush and a single stamp.
 */
#include "battle/enemies/bosses/o_enemy_90004.h"

#include <algorithm>

#include "battle/map/o_map.h"
#include "engine/core/object.h"

using engine::Vec3;

namespace {
OEnemy_BossIntro::IntroKind Kind90004() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90004_Fall;
  k.Roar = EEffName::Boss_90004_Roar;
  k.RoarGround = EEffName::Boss_90004_RoarGround;
  k.RoarFlash = EEffName::Boss_90004_RoarFlash;
  k.FallSnaps = true;            // the falling prop snaps to the stand and raises its dust
  k.RemoveFallOnArrive = false;  // and stays on screen until its own move ends
  k.DeferRoar = true;
  return k;
}
}  // namespace

OEnemy_90004::OEnemy_90004() : OEnemy_BossIntro(Kind90004()) {
  Intro.FallScale = 0.25f;
  Intro.FallDust = {0.36f, 0.3f};
  Intro.RoarLife = {1.0f, 0.8f, 0.25f};
  Intro.RoarShake = {18.0f, 0.6f};
}

// The slots are let go without removing what they held, and AtkCnt restarts so the next hit counts
// as a first one.
void OEnemy_90004::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  AtkCnt = 0;
  IsCommanded = IsStamped = false;
  TroopEff.Detach();
  ChargeEff.Detach();
  WarnEff.Detach();
}

Vec3 OEnemy_90004::AtkPos() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

// =============================================================================================
// Attack cycle
// =============================================================================================

void OEnemy_90004::RemoveAtkEff() {
  TroopEff.Remove();
  WarnEff.Remove();
}

// The charge belongs to attack_idle alone, so it goes on any change of animation; the troop may
// survive from cast to strike.
void OEnemy_90004::StartSpineAnimPlay(SpineAnim ani) {
  ChargeEff.Remove();
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  if (ani == SpineAnim::attack_idle) {
    RemoveAtkEff();
    IsCommanded = IsStamped = false;
    if (valid) {
      const float len = spine->GetAnimationLength(AnimName(SpineAnim::attack_idle));
      // Stretches the animation over the cast: a 2 s animation with a CastingTime of 4 runs at
      // 0.5. The 0.01 floor prevents division by zero.
      spine->SetTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
    }
    const float life = CastingTime + Atk90004.EndMargin;
    auto* charge = dynamic_cast<OEff_Boss_90001_Charge*>(PlayBossEff(EEffName::Boss_90004_Charge, AtkPos(), life));
    if (charge != nullptr) charge->SetEndTime(life);
    ChargeEff.Hold(charge);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    return;
  }
  if (ani == SpineAnim::attack) {
    // A troop gathered in the cast is kept for this strike. If IsCommanded is still set, no cast
    // came between, and the troop has already been sent, so it is cleared.
    if (IsCommanded) RemoveAtkEff();
    IsCommanded = IsStamped = false;
    SetSpineTimeScale(1.0f);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    // No blending from the previous pose; done after the base call so that it lands on the
    // strike's own entry.
    if (auto cur = Current()) cur->mixDuration = 0.0f;
    return;
  }
  // Idle, move, damaged: the strike's troop and warning go with the strike.
  RemoveAtkEff();
  IsCommanded = IsStamped = false;
  SetSpineTimeScale(1.0f);
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
}

// May leave the slot empty; the frame step then tries again on the next attack_idle frame.
void OEnemy_90004::StartTroopEff() {
  OMap* map = Map();
  if (map == nullptr) return;
  auto* troop = dynamic_cast<OEff_Boss_90004_Troop*>(map->Load_Eff(EEffName::Boss_90004_Troop, GetElement(), GetUnitIdx()));
  if (troop == nullptr) return;
  troop->SetPosition(GetObject()->Position());
  troop->GetObject()->SetLocalScale(BossScale());
  TroopEff.Hold(troop, [this](OEff_Boss_90004_Troop*) { WarnEff.Remove(); });
  troop->OnPlay();
}

void OEnemy_90004::StartActiveAtk() {
  if (IsCommanded || !IsIntroAim || !IsPlay || IsDie() || State != EState::Atk) return;
  if (CurrentAnim() != AnimName(SpineAnim::attack)) return;
  // Set before the target is checked, so a strike that finds no bunker or has no power is spent
  // and later events in it do nothing.
  IsCommanded = true;
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || GetPower() <= 0.0 || map == nullptr) {
    RemoveAtkEff();
    return;
  }
  // Covers a cast that left no troop behind.
  if (!TroopEff) StartTroopEff();
  OEff_Boss_90004_Troop* troop = TroopEff.Get();
  if (troop == nullptr) return;
  PlayAtkSound();
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(map->Load_Eff(EEffName::Boss_90004_Warn, GetElement(), GetUnitIdx()));
  float rushTime = 0.0f;
  // Rush gives both the contact point and the travel time, so the warning can only be placed and
  // timed after it. Without a warning the rush still goes on.
  const Vec3 contact = troop->Rush(
      bunker, [this](OEff_Boss_90004_Troop* t, BattleObjBase* b, Vec3 p) { AtkMoveEndCB(t, b, p); }, rushTime);
  if (warn == nullptr) return;
  warn->SetShrink(rushTime);
  warn->SetPosition(contact);
  warn->GetObject()->SetLocalScale(BossScale());
  WarnEff.Hold(warn);
  warn->OnPlay();
}

void OEnemy_90004::AtkMoveEndCB(OEff_Boss_90004_Troop* troop, BattleObjBase* bunker, Vec3 pos) {
  // A troop no longer in the slot, or one arriving after the strike state ended, deals nothing.
  if (troop != TroopEff.Get() || !IsPlay || IsDie() || State != EState::Atk) return;
  if (!IsPlayingBunker(bunker) || GetPower() <= 0.0) return;
  WarnEff.Remove();
  PlayBossEff(EEffName::Boss_90004_Hit, pos, Atk90004.HitTime, Atk90004.RoofBurst);
  PlayBossEff(EEffName::Boss_Landing, pos, Intro.Dust.x, Atk90004.RoofDust);
  // AtkCnt is read before it is raised: the first hit shakes by 21, later ones by 16.
  Shake(AtkCnt <= 0 ? Atk90004.FirstShake : Atk90004.NextShake, Atk90004.ShakeTime);
  ++AtkCnt;
  bunker->OnDamage(this, troop, 0, static_cast<float>(GetDamage_Main(this, bunker)), false, true);
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90004::Proc(float dt, float runtime) {
  // The base step goes first, so the checks below see the state and animation it leaves.
  OEnemy_BossIntro::Proc(dt, runtime);
  if (!IsPlay || IsDie()) return;
  if (auto* charge = ChargeEff.Get()) charge->SetPosition(AtkPos());
  auto cur = Current();
  if (!cur || !IsIntroAim || State != EState::Atk) return;
  const std::string& anim = cur->Animation().name;
  if (anim == AnimName(SpineAnim::attack_idle)) {
    if (!TroopEff) StartTroopEff();
    if (auto* troop = TroopEff.Get()) troop->Gather(GetObject()->Position(), cur->TrackTime());
  }
  // A command that comes later than Stamp still gets its stamp, on the first frame step that sees
  // both conditions met.
  if (IsCommanded && !IsStamped && anim == AnimName(SpineAnim::attack) && cur->TrackTime() >= Atk90004.Stamp) {
    IsStamped = true;
    PlayBossEff(EEffName::Boss_Landing, GetObject()->Position() + Atk90004.StampOffset * BossScale().x,
                Atk90004.StampLife, Atk90004.StampSize);
  }
}

void OEnemy_90004::Remove() {
  // Both the frame step and StartActiveAtk require this flag, so clearing it first stops new
  // troops and rushes.
  IsIntroAim = false;
  RemoveAtkEff();
  ChargeEff.Remove();
  OEnemy_BossIntro::Remove();
}
