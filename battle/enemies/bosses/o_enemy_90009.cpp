/*
 * Runs a boss whose entrance follows its own clock and whose blow is carried by a moving crack.
 * StartIdleProc replaces the shared entrance timing and ends by calling IntroEnd. In a strike, the
 * end of the casting pose opens the warning, the attack event sets IsSlamWait, and Proc launches
 * the slam after the base step; damage is worked out in AtkMoveEndCB. AtkAnimTime is negative
 * outside the strike, which keeps PoseStrike idle.
 */
#include "battle/enemies/bosses/o_enemy_90009.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/effects/boss_easing.h"
#include "battle/enemies/enemy_context.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"

using engine::Vec3;

// An empty kind, since this class plays its entrance effects itself.
OEnemy_90009::OEnemy_90009() : OEnemy_BossIntro(IntroKind{}) {}

Vec3 OEnemy_90009::AtkPoint() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

float OEnemy_90009::RoarTime() const {
  auto* spine = Spine.Get();
  const float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(ROAR_ANIM) : 0.0f;
  return len > 0.0f ? len : 1.5f;
}

// The warning, the slam and the blow each look the bunker up anew, so one lost between two stages
// ends the attack there.
BattleObjBase* OEnemy_90009::PlayingBunker() const {
  OMap* map = Map();
  BattleObjBase* bunker = map != nullptr ? map->GetBunkerObj(0) : nullptr;
  return bunker != nullptr && bunker->IsPlay && !bunker->IsDie() ? bunker : nullptr;
}

// =============================================================================================
// Play start and the entrance on its own clock
// =============================================================================================

void OEnemy_90009::OnPlay() {
  // The shared Intro values are overwritten before the base OnPlay, so that it starts with this
  // boss's size, stand and shake.
  Intro.SizeMul = Intro90009.SizeMul;
  Intro.StandDrop = Intro90009.StandDrop;
  Intro.SignShake = {Intro90009.SignShake, 0.35f};
  OEnemy_BossIntro::OnPlay();
  IntroRunTime = 0.0f;
  IsIntroDrop = IsSwellEff = IsShrinkEff = IsSlamWait = false;
  AtkCnt = 0;
  AtkAnimTime = -1.0f;
  FallEff.Detach();
  FallLandEff.Detach();
  ChargeEff.Detach();
  AtkEff.Detach();
  GripDrops.Reset();
  GripRing.Reset();
}

void OEnemy_90009::StartIdleProc(float dt) {
  // Each step below is latched by its own flag and tested against the clock, so a long frame can
  // run several. A jump from 0.2 to 1.6 s starts the streak, skips the drop and lands the boss at
  // once.
  const float t = IntroRunTime += dt;
  const IntroData90009& in = Intro90009;
  if (!IsIntroFall && t >= in.FallStart) {
    IsIntroFall = true;
    OMap* map = Map();
    OEff* eff = map != nullptr ? map->Load_Eff(EEffName::Boss_90009_Fall, GetElement(), GetUnitIdx()) : nullptr;
    auto* fall = dynamic_cast<OEff_Move*>(eff);
    // An effect of the wrong type is removed; the entrance goes on without a streak.
    if (fall == nullptr && eff != nullptr) eff->Remove();
    if (fall != nullptr) {
      const Vec3 from{Stand.x, enemy_context::CamAreaTop(*this) + BossScale().x * BODY_H, 0.0f};
      fall->SetPosition(from);
      fall->GetObject()->SetLocalScale(BossScale());
      fall->SetMoveType_Pos(Stand);
      const float dx = Stand.x - from.x, dy = Stand.y - from.y;
      // Speed is distance over FallTime, so the streak lands after 0.45 s at any screen height: 9
      // units give 20 a second. It starts at 0.3 s and lands at about 0.75 s.
      fall->SetSpeed(std::sqrt(dx * dx + dy * dy) / std::max(in.FallTime, 0.01f));
      FallEff.Hold(fall, [this](OEff_Move*) { FallEndCB(); });
      fall->OnPlay();
    }
  }
  if (!IsIntroArrive && t >= in.DropStart && t < in.Arrive) {
    if (!IsIntroDrop) {
      IsIntroDrop = true;
      if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) spine->SetAnimation(0, "idle", true);
      SpineAnimState = SpineAnim::idle;
    }
    // Squaring k makes the drop speed up: at k = 0.5 the boss has covered a quarter of the way.
    const float k = boss_easing::Ramp(in.DropStart, in.Arrive, t);
    GetObject()->SetPosition({Stand.x, IntroStartY() + k * k * (Stand.y - IntroStartY()), 0.0f});
  }
  if (!IsIntroArrive && t >= in.Arrive) {
    IsIntroArrive = true;
    // The last drop frame usually stops short of the end, so the boss is set exactly on Stand.
    GetObject()->SetPosition(Stand);
    PlayBossEff(EEffName::Boss_90009_Arrive, Stand, 1.0f);
    Shake(in.ArriveShake, 0.5f);  // the shadow waits for the roar
  }
  const float roarAt = in.Arrive + in.RoarAfter;
  if (!IsIntroRoar && IsIntroArrive && t >= roarAt) {
    // Set even without a usable spine, since the entrance's end depends on this flag. The roar is
    // due at 1.55 + 0.4 = 1.95 s.
    IsIntroRoar = true;
    if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
      if (auto entry = spine->SetAnimation(0, ROAR_ANIM, false)) entry->mixDuration = 0.1f;
    }
    if (auto* glow = FallLandEff.Get()) glow->StartSuck(AtkPoint(), ROAR_FIRE);
  }
  // Leaves 0.1 s after the roar. With the 1.5 s fallback length, the entrance ends at 3.55 s.
  if (IsIntroRoar && t >= roarAt + RoarTime() + 0.1f) IntroEnd();
}

void OEnemy_90009::FallEndCB() {
  if (!IsPlay || IsDie()) return;
  const IntroData90009& in = Intro90009;
  // The glow lives until the roar's pull is over: landing at 0.75 s gives 1.55 + 0.4 + 0.333 -
  // 0.75, about 1.53 s. A late landing still gets 0.5 s.
  const float life = std::max(in.Arrive + in.RoarAfter + ROAR_FIRE - IntroRunTime, 0.5f);
  FallLandEff.Hold(dynamic_cast<OEff_Boss_90001_FallLand*>(PlayBossEff(EEffName::Boss_90009_FallLand, Stand, life)));
  Shake(in.FallShake, 0.4f);
}

void OEnemy_90009::IntroSpineEvent(engine::anim::TrackEntry& /*entry*/, const engine::anim::Event& e) {
  // Every roar event, at any time, plays the roar again.
  if (e.Name() != ROAR_EVENT) return;
  IsRoarFired = true;
  PlayBossEff(EEffName::Boss_90009_Roar, AtkPoint(), 1.0f);
  PlayBossEff(EEffName::Boss_90009_RoarGround, Stand, 0.8f);
  if (auto* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine())) {
    // The flash sits at the camera's centre in the z = 0 plane with unit scale, so it does not
    // depend on the boss's place or size.
    const Vec3 c = cam->GetObject()->Position();
    if (OEff* flash = PlayBossEff(EEffName::Boss_90009_RoarFlash, {c.x, c.y, 0.0f}, 0.25f)) flash->GetObject()->SetLocalScale(Vec3::One());
  }
  Shake(Intro90009.RoarShake, 0.6f);
  SetShadow(true);
  // Lets go of the glow without removing it; its own life ends it.
  FallLandEff.Detach();
}

// =============================================================================================
// The attack: charge, warning, grips and puffs, crack
// =============================================================================================

void OEnemy_90009::StartSpineAnimPlay(SpineAnim ani) {
  if (ani == SpineAnim::attack) {
    // Zero switches PoseStrike on, and the cleared flags allow this strike its two puffs.
    AtkAnimTime = 0.0f;
    SetSpineTimeScale(1.0f);
    IsSwellEff = IsShrinkEff = false;
  } else if (ani == SpineAnim::attack_idle) {
    auto* spine = Spine.Get();
    const float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(AnimName(ani)) : 0.0f;
    // The pose is sped up or slowed to fill the casting time: 3 s of animation in a 2 s cast plays
    // at 1.5. With no length, normal speed is kept.
    SetSpineTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
    AtkAnimTime = -1.0f;
    StartChargeEff();
  } else {
    SetSpineTimeScale(1.0f);
    // Any other animation switches PoseStrike off, so an interrupted strike makes no more puffs.
    AtkAnimTime = -1.0f;
  }
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
}

void OEnemy_90009::StartChargeEff() {
  // Lasts 0.1 s longer than the cast, so the glow covers the change into the strike.
  const float life = CastingTime + 0.1f;
  auto* charge = dynamic_cast<OEff_Boss_90001_Charge*>(PlayBossEff(EEffName::Boss_90009_Charge, AtkPoint(), life));
  ChargeEff.Hold(charge);
  if (charge != nullptr) charge->SetEndTime(life);
}

void OEnemy_90009::SpineAnimComplate(engine::anim::TrackEntry& entry) {
  // Matched by animation name, so the end of any other animation opens no warning.
  if (entry.Animation().name == AnimName(SpineAnim::attack_idle) && IsPlay && !IsDie()) StartWarnEff();
  OEnemy_BossIntro::SpineAnimComplate(entry);
}

void OEnemy_90009::StartWarnEff() {
  BattleObjBase* bunker = PlayingBunker();
  if (bunker == nullptr) return;  // nothing to warn
  OEff* eff = Map()->Load_Eff(EEffName::Boss_90009_Warn, GetElement(), GetUnitIdx());
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(eff);
  if (warn == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  warn->SetShrink(Atk90009.WarnTime);
  // No slot holds the warning itself; references to its two grip parts are kept and hidden here
  // for PoseStrike to show.
  GripDrops = warn->GetObject()->Find("Pack_GripDrops");
  GripRing = warn->GetObject()->Find("Pack_GripRing");
  if (engine::Object* o = GripDrops.Get()) o->SetActive(false);
  if (engine::Object* o = GripRing.Get()) o->SetActive(false);
  warn->SetPosition(bunker->GetOffsetPosition());
  warn->GetObject()->SetLocalScale(BossScale());
  warn->OnPlay();
}

void OEnemy_90009::StartActiveAtk() {
  PlayAtkSound();
  // Just a flag: several events within one step still give one slam.
  IsSlamWait = true;
}

void OEnemy_90009::StartSlam() {
  BattleObjBase* bunker = PlayingBunker();
  if (bunker == nullptr) return;  // no slam and no crack without a bunker in play
  const Vec3 at = AtkPoint();
  // The slam takes its x and z from the hand but its height from the boss's own position.
  PlayBossEff(EEffName::Boss_90009_Slam, {at.x, GetObject()->Position().y, at.z}, 0.8f);
  OEff* eff = Map()->Load_Eff(EEffName::Boss_90009_Atk, GetElement(), GetUnitIdx());
  auto* crack = dynamic_cast<OEff_Move*>(eff);
  if (crack == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  crack->SetMoveType_Target(bunker);
  crack->SetPosition(at);
  const float sx = BossScale().x;
  crack->GetObject()->SetLocalScale({sx, sx, sx});
  // The flight takes CrackTime at any distance: 5 units in 0.1 s give a speed of 50. The floor
  // prevents a division by zero.
  crack->SetSpeed(Vec3::Distance(at, bunker->GetOffsetPosition()) / std::max(Atk90009.CrackTime, 0.01f));
  AtkEff.Hold(crack, [this](OEff_Move* c) { AtkMoveEndCB(c); });
  crack->OnPlay();
}

void OEnemy_90009::AtkMoveEndCB(OEff_Move* crack) {
  BattleObjBase* bunker = PlayingBunker();
  // A bunker gone, a boss gone, or no power: the crack ends without a blow.
  if (bunker == nullptr || !IsPlay || GetPower() < static_cast<double>(std::numeric_limits<float>::min())) return;
  PlayBossEff(EEffName::Boss_90009_Hit, bunker->GetOffsetPosition(), 1.6f);
  // The first hit shakes with 21, later ones with 16; the count rises afterwards, so it must not
  // be moved above this line.
  Shake(AtkCnt <= 0 ? Atk90009.HitShake.x : Atk90009.HitShake.y, Atk90009.HitShakeTime);
  ++AtkCnt;
  // The damage is computed on arrival, so it reflects the boss and bunker at that moment and not
  // at the attack event.
  bunker->OnDamage(this, crack, 0, static_cast<float>(GetDamage_Main(this, bunker)), false, true);
}

void OEnemy_90009::PoseStrike() {
  auto cur = Current();
  // The name is checked too, because the current track may already show another animation while
  // AtkAnimTime is still set.
  if (AtkAnimTime < 0.0f || !cur || cur->Animation().name != AnimName(SpineAnim::attack)) return;
  const float a = AtkAnimTime = cur->TrackTime();
  const Vec3 at = AtkPoint();
  const float sx = std::fabs(GetObject()->LossyScale().x);
  const auto grip = [&](engine::Ref<engine::Object>& part, bool shown, float s) {
    engine::Object* o = part.Get();
    if (o == nullptr) return;
    o->SetActive(shown);
    if (!shown) return;
    o->SetPosition(at);
    const float parent = o->Parent() != nullptr ? std::fabs(o->Parent()->LossyScale().x) : 1.0f;
    // Divides out the parent's world scale so the grip follows the boss's size: with s = 1, a boss
    // scale of 2 and a parent scale of 4, the local scale is 0.5.
    const float k = s * sx / std::max(parent, 0.001f);
    o->SetLocalScale({k, k, k});
  };
  // The drops show from 0.333 s and the ring from 0.5 s. At 0.7 s both are hidden and their
  // references dropped, so later frames no longer touch the warning's parts.
  if (a >= 0.7f) {
    grip(GripDrops, false, 0.0f);
    grip(GripRing, false, 0.0f);
    GripDrops.Reset();
    GripRing.Reset();
  } else {
    grip(GripDrops, a >= 1.0f / 3.0f, 0.034f);
    grip(GripRing, a >= 0.5f, 1.0f);
  }
  // A threshold with a flag, rather than an exact time, gives one puff even when a frame steps
  // over 0.2 s. The second, at 1.21 s, works the same way.
  if (!IsSwellEff && a >= Atk90009.SwellTime) {
    IsSwellEff = true;
    PlayBossEff(EEffName::Boss_90009_Puff, at, 0.4f);
  }
  if (!IsShrinkEff && a >= Atk90009.ShrinkTime) {
    IsShrinkEff = true;
    PlayBossEff(EEffName::Boss_90009_Puff, at, 0.4f);
  }
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90009::Proc(float dt, float runtime) {
  // The base step comes first: it can raise the attack event, and the charge and grips below then
  // follow the pose it has just set.
  OEnemy_BossIntro::Proc(dt, runtime);
  if (!IsPlay) return;
  if (IsSlamWait) {  // after the enemy update of the frame of the attack event
    IsSlamWait = false;
    StartSlam();
  }
  if (OEff_Boss_90001_Charge* charge = ChargeEff.Get()) charge->SetPosition(AtkPoint());
  PoseStrike();
}

void OEnemy_90009::Remove() {
  AtkEff.Remove();
  ChargeEff.Remove();
  GripRing.Reset();
  GripDrops.Reset();
  // Drops a slam still waiting, so it cannot start after removal.
  IsSlamWait = false;
  AtkAnimTime = -1.0f;
  OEnemy_BossIntro::Remove();
}
