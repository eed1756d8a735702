/*
 * Drops a giant seal on the bunker's roof, and on the boss's own landing spot during its entrance.
 * An attack begins in StartSpineAnimPlay, which hands the strike's track entry to BeginDrop; from
 * then on the track time drives the seal through UpdateSeal. A blow needs both the strike's event,
 * noted by StartActiveAtk, and the seal's landing. RemoveAtkEff is the single way to call an
 * attack off, and a change of animation, a lost target or the boss's end leads there.
 */
#include "battle/enemies/bosses/o_enemy_90007.h"

#include <algorithm>
#include <limits>

#include "battle/enemies/bosses/boss_bunker_point.h"
#include "battle/enemies/enemy_context.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"

using engine::Vec3;

namespace {
OEnemy_BossIntro::IntroKind Kind90007() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90007_Fall;
  k.Roar = EEffName::Boss_90007_Roar;
  k.RoarGround = EEffName::Boss_90007_RoarGround;
  k.RoarFlash = EEffName::Boss_90007_RoarFlash;
  k.RemoveFallOnArrive = false;
  k.DeferRoar = true;
  return k;
}
}  // namespace

OEnemy_90007::OEnemy_90007() : OEnemy_BossIntro(Kind90007()) {
  Intro.ArriveShake = {19.0f, 0.5f};
  Intro.RoarLife = {0.4f, 0.5333333f, 0.1666667f};
  Intro.RoarShake = {18.0f, 0.45f};
}

// The attack marker's position, or the boss's own when no marker is set.
Vec3 OEnemy_90007::AtkPoint() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

void OEnemy_90007::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  AtkCnt = 0;
  FallSeal.Detach();
  ChargeEff.Detach();
  SealEff.Detach();
  // The end callback captures this boss, so one left from an earlier play has to be taken off the
  // bunker before the reference is dropped.
  if (BattleObjBase* b = TargetBunker.Get(); b != nullptr && TargetEndId != 0) b->RemoveEndCB(TargetEndId);
  TargetBunker.Reset();
  TargetEndId = 0;
  AttackTrack.reset();
  IsPointed = IsStamped = false;
}

// =============================================================================================
// The entrance: the seal that streaks down before the boss
// =============================================================================================

void OEnemy_90007::StartIdleProc(float dt) {
  // Launches the seal once, when the entrance clock reaches FallStart. It must come before the
  // base call, which would otherwise find the fall still open.
  if (!IsIntroFall && GetIntroTime() >= Intro.FallStart) {
    IsIntroFall = true;  // the shared entrance leaves the fall to this kind
    StartSealFall();
  }
  OEnemy_BossIntro::StartIdleProc(dt);
}

void OEnemy_90007::StartSealFall() {
  // Starts above the camera's top edge, straight over the standing point, with a margin that grows
  // with the boss's scale.
  const Vec3 from{Stand.x, enemy_context::CamAreaTop(*this) + Seal90007.FallMargin * BossScale().x, Stand.z};
  OEff_Move* move = LaunchFall(EEffName::Boss_90007_Fall, from, BossScale() * Seal90007.SealSize, [this](OEff_Move* m) {
    // Leaves a print only if this is still the current seal and the entrance is still running; a
    // late arrival does nothing.
    if (m == FallSeal.Get() && IsPlay && !IsDie() && !IsIntroAim)
      ShowMark(Stand, Seal90007.MarkSize, Seal90007.MarkLife, Seal90007.MarkFade);
  });
  if (move == nullptr) return;
  FallSeal.Hold(move);
  move->OnPlay();
}

// Loads and plays a print. No slot keeps it, so calling off an attack leaves a print already made
// in place.
void OEnemy_90007::ShowMark(Vec3 pos, float size, float life, float fade) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Boss_90007_SealMark, GetElement(), GetUnitIdx());
  auto* mark = dynamic_cast<OEff_Boss_90007_Print*>(eff);
  if (mark == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  mark->SetPosition(pos);
  mark->GetObject()->SetLocalScale(BossScale() * size);
  mark->SetFade(fade, life);
  mark->OnPlay();
}

// =============================================================================================
// The attack: glow, falling seal, stamp
// =============================================================================================

void OEnemy_90007::RemoveAtkEff() {
  AttackTrack.reset();
  if (BattleObjBase* b = TargetBunker.Get(); b != nullptr && TargetEndId != 0) b->RemoveEndCB(TargetEndId);
  TargetBunker.Reset();
  TargetEndId = 0;
  ChargeEff.Remove();
  SealEff.Remove();
  IsPointed = IsStamped = false;
}

void OEnemy_90007::StartSpineAnimPlay(SpineAnim ani) {
  RemoveAtkEff();  // any new animation calls off the attack in progress
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  if (ani == SpineAnim::attack_idle) {
    float scale = 1.0f;
    if (valid) {
      const float len = spine->GetAnimationLength(AnimName(ani));
      if (len > 0.0f) scale = len / std::max(CastingTime, 0.01f);
    }
    // Above 1 the clip is sped up to fit the casting time, below 1 it is slowed; without a valid
    // length it plays at normal speed.
    SetSpineTimeScale(scale);
    if (IsIntroAim && BaseAtkPos.Get() != nullptr) {
      auto* charge = dynamic_cast<OEff_Boss_90001_Charge*>(
          PlayBossEff(EEffName::Boss_90007_Charge, AtkPoint(), CastingTime + Atk90007.EndMargin));
      if (charge != nullptr) {
        ChargeEff.Hold(charge);
        // ChargeEnd is animation time, hence the division: at scale 2, a value of 3 would mean 1.5
        // real seconds.
        charge->SetEndTime(Atk90007.ChargeEnd / scale);  // the glow's end on the real clock
      }
    }
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    return;
  }
  SetSpineTimeScale(1.0f);
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
  if (ani != SpineAnim::attack || !IsIntroAim) return;
  if (auto cur = Current()) {
    cur->mixDuration = 0.0f;
    BeginDrop(cur);
  }
}

// Picks the target and starts the seal. Returning early leaves AttackTrack empty, so the strike
// plays on without a seal or a blow.
void OEnemy_90007::BeginDrop(const std::shared_ptr<engine::anim::TrackEntry>& entry) {
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return;
  TargetBunker = bunker;
  // A bunker that ends clears the target; the next UpdateSeal before the landing then fails
  // CanStamp and removes the seal.
  TargetEndId = bunker->SetEndCB([this](BattleObjBase* obj) {
    if (TargetBunker.Get() != obj) return;
    TargetBunker.Reset();
    TargetEndId = 0;
  });
  AttackTrack = entry;
  IsPointed = IsStamped = false;
  // Fixed once for the whole strike: the seal, the print and the dust all use this point even if
  // the bunker moves.
  Roof = boss_bunker_point::Roof(*bunker);
  OEff* eff = map->Load_Eff(EEffName::Boss_90007_Atk, GetElement(), GetUnitIdx());
  auto* seal = dynamic_cast<OEff_Boss_90007_Seal*>(eff);
  if (seal == nullptr) {
    if (eff != nullptr) eff->Remove();
    RemoveAtkEff();
    return;
  }
  // A seal that ends before its blow cancels the attack. After the blow, its end is the normal
  // finish.
  SealEff.Hold(seal, [this](OEff_Boss_90007_Seal*) {
    if (!IsStamped) RemoveAtkEff();
  });
  const float len = Spine.Get() != nullptr && Spine->IsValid() ? Spine->GetAnimationLength(AnimName(SpineAnim::attack)) : 0.0f;
  seal->StartDrop(Roof, BossScale(), len + Atk90007.EndMargin);
}

bool OEnemy_90007::CanStamp() const {
  if (!IsPlay || IsDie() || !IsIntroAim || State != EState::Atk) return false;
  BattleObjBase* bunker = TargetBunker.Get();
  if (!IsPlayingBunker(bunker)) return false;
  // The smallest normal float is the limit because the damage is later passed on as a float; zero
  // power is refused.
  return GetPower() >= static_cast<double>(std::numeric_limits<float>::min());
}

// Notes that the strike's event came, but deals no damage. Comparing track entries keeps an event
// from another animation from counting.
void OEnemy_90007::StartActiveAtk() {
  if (!AttackTrack || Current() != AttackTrack || IsPointed || !CanStamp()) return;
  IsPointed = true;
  PlayAtkSound();
}

// Moves the seal to track time t: down until it lands, then up again. Once stamped, the target is
// no longer checked, so the seal still lifts after the bunker is destroyed.
void OEnemy_90007::UpdateSeal(float t) {
  OEff_Boss_90007_Seal* seal = SealEff.Get();
  if (seal == nullptr) return;
  if (!IsStamped) {
    if (!CanStamp()) {
      RemoveAtkEff();
      return;
    }
    if (!seal->SetDropTime(t)) return;
    if (!IsPointed) {  // landed before the strike's event: it vanishes without a blow
      RemoveAtkEff();
      return;
    }
    Stamp();
  }
  // Fetched again because the damage in Stamp can end the attack and take the seal with it.
  if (OEff_Boss_90007_Seal* lifting = SealEff.Get()) lifting->SetLiftTime(t);
}

void OEnemy_90007::Stamp() {
  // Set first, so the blow cannot be dealt twice and a seal that ends during it does not count as
  // a cancelled attack.
  IsStamped = true;
  const AtkData90007& a = Atk90007;
  const float sx = BossScale().x;
  ShowMark({Roof.x, Roof.y - a.MarkOffset * sx, Roof.z}, 1.0f, a.MarkLife, a.Fade);
  PlayBossEff(EEffName::Boss_Landing, Roof, Intro.Dust.x, a.RoofDust);
  PlayBossEff(EEffName::Boss_90007_Roar, Roof, a.RoofFlashTime, a.RoofFlash);
  Shake(AtkCnt == 0 ? a.HitShake.x : a.HitShake.y, a.HitShakeTime);
  ++AtkCnt;
  // Damage comes last, since it can end the bunker or the attack; the print, dust and shake have
  // already been started.
  BattleObjBase* bunker = TargetBunker.Get();
  if (bunker == nullptr) return;
  bunker->OnDamage(this, SealEff.Get(), 0, static_cast<float>(GetDamage_Main(this, bunker)), false, true);
}

void OEnemy_90007::SpineAnimComplate(engine::anim::TrackEntry& entry) {
  // A long frame can finish the animation before Proc has seen the landing, so the end time is
  // tried here as a last chance for the blow.
  if (AttackTrack && &entry == AttackTrack.get() && !IsStamped) {
    UpdateSeal(entry.TrackTime());
    if (!IsPlay || IsDie()) return;
  }
  OEnemy_BossIntro::SpineAnimComplate(entry);
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90007::Proc(float dt, float runtime) {
  OEnemy_BossIntro::Proc(dt, runtime);  // the step, then the roar's burst a frame after its event
  if (!IsPlay || IsDie()) {
    RemoveAtkEff();
    return;
  }
  auto cur = Current();
  const bool casting = cur && cur->Animation().name == AnimName(SpineAnim::attack_idle);
  if (OEff_Boss_90001_Charge* charge = ChargeEff.Get()) {
    // The glow ends with the cast or at ChargeEnd, whichever comes first; until then it follows
    // the attack point.
    if (!casting || cur->TrackTime() >= Atk90007.ChargeEnd) {
      ChargeEff.Remove();
    } else if (BaseAtkPos.Get() != nullptr) {
      charge->SetPosition(AtkPoint());
    }
  }
  if (!AttackTrack) return;
  // The entry itself is compared, not just the name, so a second strike never carries on the first
  // one's seal.
  if (cur == AttackTrack && cur->Animation().name == AnimName(SpineAnim::attack)) {
    UpdateSeal(cur->TrackTime());
  } else {
    RemoveAtkEff();
  }
}

void OEnemy_90007::Remove() {
  if (OEff_Move* fall = FallSeal.Get()) {
    // Detached before it is moved and removed: the landing callback compares against this slot, so
    // it can no longer leave a print.
    FallSeal.Detach();
    fall->SetMoveType_Pos(Stand);
    fall->Remove();
  }
  RemoveAtkEff();
  OEnemy_BossIntro::Remove();
}
