/*
 * Runs one boss from its timed entrance through its repeated attack. The entrance follows a single
 * clock: a falling picture, the drop of the boss itself, the arrival and a roar whose effects wait
 * for an animation event. In the attack, the charge animation creates a motionless projectile that
 * follows the attack point, the strike gives it speed, and its end callback deals the damage.
 * Effects that must be followed or removed sit in slots, which forget them when they end;
 * IsAtkFire separates a shot still held from one in flight.
 */
#include "battle/enemies/bosses/o_enemy_90001.h"

#include <algorithm>
#include <string_view>

#include "battle/effects/boss_easing.h"
#include "battle/enemies/enemy_context.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"

using engine::Vec3;

namespace {
OEnemy_BossIntro::IntroKind Kind90001() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90001_Fall;
  k.Roar = EEffName::Boss_90001_Roar;
  k.RoarGround = EEffName::Boss_90001_RoarGround;
  k.RoarFlash = EEffName::Boss_90001_RoarFlash;
  k.DeferRoar = false;
  return k;
}
}  // namespace

// Reads into a copy, so a value of the wrong type leaves out untouched and only sets error. A
// missing key keeps the value out already had, which lets a partial object override just a few
// settings.
bool OEnemy_90001::IntroData90001::FromJson(const nlohmann::json& j, IntroData90001& out, std::string& error) {
  if (!j.is_object()) {
    error = "Intro90001 must be an object";
    return false;
  }
  IntroData90001 d = out;
  try {
    d.SignShake = j.value("SignShake", d.SignShake);
    d.FallStart = j.value("FallStart", d.FallStart);
    d.FallTime = j.value("FallTime", d.FallTime);
    d.FallShake = j.value("FallShake", d.FallShake);
    d.DropStart = j.value("DropStart", d.DropStart);
    d.Arrive = j.value("Arrive", d.Arrive);
    d.ArriveShake = j.value("ArriveShake", d.ArriveShake);
    d.RoarAfter = j.value("RoarAfter", d.RoarAfter);
    d.StandDrop = j.value("StandDrop", d.StandDrop);
    d.SizeMul = j.value("SizeMul", d.SizeMul);
    d.RoarShake = j.value("RoarShake", d.RoarShake);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("Intro90001: ") + e.what();
    return false;
  }
  out = d;
  return true;
}

// Writes the same keys FromJson reads, so the two must change together or a setting is lost on a
// round trip.
nlohmann::json OEnemy_90001::IntroData90001::ToJson() const {
  return {{"SignShake", SignShake}, {"FallStart", FallStart},     {"FallTime", FallTime},   {"FallShake", FallShake},
          {"DropStart", DropStart}, {"Arrive", Arrive},           {"ArriveShake", ArriveShake}, {"RoarAfter", RoarAfter},
          {"StandDrop", StandDrop}, {"SizeMul", SizeMul},         {"RoarShake", RoarShake}};
}

OEnemy_90001::OEnemy_90001() : OEnemy_BossIntro(Kind90001()) {}

Vec3 OEnemy_90001::AtkPoint() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

// =============================================================================================
// Play start and entrance
// =============================================================================================

void OEnemy_90001::OnPlay() {
  // The shared set-up with this kind's values: size, stand, start height, hidden shadow, collider
  // off, the sign shake.
  Intro.SizeMul = Intro90001.SizeMul;
  // The Intro values are set before the base OnPlay, which does its set-up with them.
  Intro.StandDrop = Intro90001.StandDrop;
  Intro.SignShake = {Intro90001.SignShake, 0.35f};
  OEnemy_BossIntro::OnPlay();
  IsIntroDrop = false;
  IntroRunTime = 0.0f;
  AtkCnt = 0;
  IsAtkFire = false;
  // Detach, not Remove: effects left from an earlier use play on, but their ends no longer reach
  // this boss.
  Fall90001.Detach();
  FallLandEff.Detach();
  AtkEff.Detach();
  ChargeEff.Detach();
  ChargeGroundEff.Detach();
}

// Each stage compares the clock with >= and has its own flag, so a long frame can pass several
// stages in one call, in order, without skipping or repeating one.
void OEnemy_90001::StartIdleProc(float dt) {
  const float t = IntroRunTime += dt;
  const IntroData90001& in = Intro90001;
  OMap* map = Map();
  if (!IsIntroFall && t >= in.FallStart) {
    // Set before loading, so a failed load is not tried again every frame.
    IsIntroFall = true;
    auto* fall = map != nullptr ? dynamic_cast<OEff_Move*>(map->Load_Eff(EEffName::Boss_90001_Fall, GetElement(), GetUnitIdx())) : nullptr;
    if (fall != nullptr) {
      const Vec3 from{Stand.x, enemy_context::CamAreaTop(*this) + BossScale().x * BODY_H, 0.0f};
      fall->SetPosition(from);
      fall->GetObject()->SetLocalScale(BossScale());
      fall->SetMoveType_Pos(Stand);
      // Distance over time makes the picture land on schedule: 12 units with FallTime 0.4 gives
      // speed 30. The floor of 0.01 prevents a division by zero.
      fall->SetSpeed(Vec3::Distance(from, Stand) / std::max(in.FallTime, 0.01f));
      // Subscribed before OnPlay, so even an immediate end starts the landing cloud.
      Fall90001.Hold(fall, [this](OEff_Move*) { FallEndCB(); });
      fall->OnPlay();
    }
  }
  if (t >= in.DropStart && !IsIntroArrive) {
    if (!IsIntroDrop) {
      IsIntroDrop = true;
      if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) spine->SetAnimation(0, "idle", true);
      SpineAnimState = SpineAnim::idle;
    }
    const float p = boss_easing::Ramp(in.DropStart, in.Arrive, t);
    // Squaring makes the drop start slowly and land fast: at p 0.5 the boss has covered a quarter
    // of the way.
    const float y = IntroStartY() + std::min(1.0f, p * p) * (Stand.y - IntroStartY());
    GetObject()->SetPosition({Stand.x, y, 0.0f});
  }
  if (!IsIntroArrive && t >= in.Arrive) {
    IsIntroArrive = true;
    // Sets the exact stand, whatever height the last drop frame reached.
    GetObject()->SetPosition(Stand);
    PlayBossEff(EEffName::Boss_90001_Arrive, Stand, 1.6f);
    Shake(in.ArriveShake, 0.5f);
  }
  const float roarAt = in.Arrive + in.RoarAfter;
  if (!IsIntroRoar && IsIntroArrive && t >= roarAt) {
    IsIntroRoar = true;
    if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
      if (auto entry = spine->SetAnimation(0, ROAR_ANIM, false)) entry->mixDuration = 0.1f;
    }
    if (auto* cloud = FallLandEff.Get())
      cloud->StartSuck(Stand + Vec3{0.0f, BUCKLE_Y * BossScale().x, 0.0f}, ROAR_FIRE);
  }
  if (IsIntroRoar) {
    auto* spine = Spine.Get();
    float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(ROAR_ANIM) : 0.0f;
    // Without a usable animation length the roar counts as 1.5, so the entrance still ends, 1.6
    // after roarAt.
    if (len <= 0.0f) len = 1.5f;
    if (t >= roarAt + len + 0.1f) IntroEnd();
  }
}

// Called by the slot when the falling picture ends, which can also happen once the boss is dead or
// out of play; hence the guard.
void OEnemy_90001::FallEndCB() {
  if (!IsPlay || IsDie()) return;
  const IntroData90001& in = Intro90001;
  // The cloud lasts until the roar fires: with Arrive 2, RoarAfter 0.5, ROAR_FIRE 0.4 and the
  // clock at 1.2 it lives 1.7, and never less than 0.5.
  const float life = std::max(0.5f, in.Arrive + in.RoarAfter + ROAR_FIRE - IntroRunTime);
  FallLandEff.Hold(dynamic_cast<OEff_Boss_90001_FallLand*>(PlayBossEff(EEffName::Boss_90001_FallLand, Stand, life)));
  Shake(in.FallShake, 0.4f);
}

void OEnemy_90001::IntroSpineEvent(engine::anim::TrackEntry& /*entry*/, const engine::anim::Event& e) {
  // Fires once per entrance, and not at all after the aim phase has begun.
  if (e.Name() != ROAR_EVENT || IsRoarFired || IsIntroAim) return;
  IsRoarFired = true;
  PlayBossEff(EEffName::Boss_90001_Roar, Stand, 1.0f);
  PlayBossEff(EEffName::Boss_90001_RoarGround, Stand, 0.8f);
  if (auto* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine())) {
    const Vec3 c = cam->GetObject()->Position();
    // Centred on the camera rather than the boss, and set to unit scale after it starts, so the
    // boss's size does not affect it.
    if (OEff* flash = PlayBossEff(EEffName::Boss_90001_RoarFlash, {c.x, c.y, 0.0f}, 0.25f))
      flash->GetObject()->SetLocalScale(Vec3::One());
  }
  Shake(Intro90001.RoarShake, 0.6f);
  SetShadow(true);
  // The cloud is only let go here and finishes by itself.
  FallLandEff.Detach();
}

// =============================================================================================
// Attack cycle
// =============================================================================================

void OEnemy_90001::StartSpineAnimPlay(SpineAnim ani) {
  auto* spine = Spine.Get();
  if (ani == SpineAnim::attack_idle && spine != nullptr && spine->IsValid()) {
    const float len = spine->GetAnimationLength(AnimName(SpineAnim::attack_idle));
    // Stretches the charge animation over the casting time: length 2 with CastingTime 4 plays at
    // 0.5.
    spine->SetTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
    StartAtkEff();
  } else {
    // Other animations return to normal speed, or the strike would keep the charge's stretch.
    SetSpineTimeScale(1.0f);
  }
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
}

void OEnemy_90001::SetReleaseShown(OEff_Move& shot, bool shown) {
  for (engine::Object* child : shot.GetObject()->Children()) {
    if (std::string_view(child->Name()).starts_with("Pack_Release")) child->SetActive(shown);
  }
}

void OEnemy_90001::StartAtkEff() {
  IsAtkFire = false;
  OMap* map = Map();
  BattleObjBase* bunker = LiveBunker();
  // With no bunker in play there is nothing to charge at.
  if (map == nullptr || bunker == nullptr) return;
  // Removing through the slot unsubscribes first, so an old shot cannot reach AtkMoveEndCB.
  AtkEff.Remove();
  auto* shot = dynamic_cast<OEff_Move*>(map->Load_Eff(EEffName::Boss_90001_Atk, GetElement(), GetUnitIdx()));
  if (shot != nullptr) {
    shot->SetMoveType_Target(bunker);
    // Already aimed but with speed 0, the shot waits while Proc keeps it at the attack point.
    shot->SetSpeed(0.0f);
    shot->SetPosition(AtkPoint());
    const float sx = BossScale().x;
    shot->GetObject()->SetLocalScale({sx, sx, sx});
    SetReleaseShown(*shot, false);
    AtkEff.Hold(shot, [this](OEff_Move* s) { AtkMoveEndCB(s); });
    shot->OnPlay();
  }
  StartChargeEff();
}

void OEnemy_90001::StartChargeEff() {
  const float life = CastingTime + 0.1f;
  ChargeEff.Remove();
  ChargeGroundEff.Remove();
  auto* charge = dynamic_cast<OEff_Boss_90001_Charge*>(PlayBossEff(EEffName::Boss_90001_Charge, GetObject()->Position(), life));
  if (charge != nullptr) charge->SetEndTime(life);
  // A failed cast passes null, which simply leaves the slot empty.
  ChargeEff.Hold(charge);
  ChargeGroundEff.Hold(PlayBossEff(EEffName::Boss_90001_ChargeGround, GetObject()->Position(), life));
}

void OEnemy_90001::StartWarnEff() {
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return;
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(map->Load_Eff(EEffName::Boss_90001_Warn, GetElement(), GetUnitIdx()));
  if (warn == nullptr) return;
  warn->SetPosition(bunker->GetOffsetPosition());
  warn->GetObject()->SetLocalScale(BossScale());
  // The warning is not kept in a slot: once started, the boss neither moves nor removes it.
  warn->SetShrink(Atk90001.WarnTime);
  warn->OnPlay();
}

void OEnemy_90001::SpineAnimComplate(engine::anim::TrackEntry& entry) {
  // The charge animation has just run its full length, so the warning begins as the strike is due,
  // before the base handles the completion.
  if (entry.Animation().name == AnimName(SpineAnim::attack_idle) && IsPlay && !IsDie()) StartWarnEff();
  OEnemy_BossIntro::SpineAnimComplate(entry);
}

void OEnemy_90001::StartActiveAtk() {
  // One throw per strike, however many events the strike animation holds.
  OEff_Move* shot = AtkEff.Get();
  if (!IsIntroAim || IsAtkFire || shot == nullptr) return;
  BattleObjBase* bunker = LiveBunker();
  if (bunker == nullptr) {
    AtkEff.Remove();
    return;
  }
  PlayAtkSound();
  IsAtkFire = true;
  SetReleaseShown(*shot, true);
  // Flight time stays the same at any range: distance 6 with FlyTime 0.3 gives speed 20.
  shot->SetSpeed(Vec3::Distance(shot->GetPosition(), bunker->GetOffsetPosition()) / std::max(Atk90001.FlyTime, 0.01f));
}

// The slot has already cleared itself here, so the shot is reached only through the parameter. An
// end before the throw is ignored through IsAtkFire.
void OEnemy_90001::AtkMoveEndCB(OEff_Move* shot) {
  BattleObjBase* bunker = LiveBunker();
  if (!IsPlay || IsDie() || bunker == nullptr || !IsAtkFire) return;
  // Only a projectile that reached the bunker lands; one removed on its way deals nothing.
  if (Vec3::Distance(shot->GetPosition(), bunker->GetOffsetPosition()) > bunker->GetMaxBodySize() * 0.5f + 0.05f) return;
  PlayBossEff(EEffName::Boss_90001_Hit, bunker->GetOffsetPosition(), 1.6f);
  // The first landed blow shakes with x, later ones with y; the count therefore rises only
  // afterwards, and also for a powerless boss.
  Shake(AtkCnt <= 0 ? Atk90001.HitShake.x : Atk90001.HitShake.y, Atk90001.HitShakeTime);
  ++AtkCnt;
  if (GetPower() <= 0.0) return;  // a powerless boss shows its blow and deals nothing
  bunker->OnDamage(this, shot, 0, static_cast<float>(GetDamage_Main(this, bunker)), false, true);
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90001::Proc(float dt, float runtime) {
  OEnemy_BossIntro::Proc(dt, runtime);
  // Checked again because the base step may have ended the boss.
  if (!IsPlay || IsDie()) return;
  if (auto* shot = AtkEff.Get(); shot != nullptr && !IsAtkFire) shot->SetPosition(AtkPoint());
}

void OEnemy_90001::Remove() {
  if (auto* shot = AtkEff.Get()) {
    // Detached first, so removing a shot in flight does not count as a hit.
    AtkEff.Detach();
    shot->TargetCancel();
    shot->Remove();
  }
  ChargeEff.Remove();
  ChargeGroundEff.Remove();
  Fall90001.Remove();
  // The landing cloud may outlive the boss; the other held effects are removed with it, before the
  // base removal.
  FallLandEff.Detach();
  OEnemy_BossIntro::Remove();
}
