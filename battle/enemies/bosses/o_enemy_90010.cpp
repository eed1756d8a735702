/*
 * Runs one boss's glow, warning mark and lightning wave on top of the shared entrance. An attack
 * passes through separate calls: the animation change sets glow and mark, StartActiveAtk fixes
 * target and damage and raises IsWaveWait, the following Proc launches the wave, and the wave's
 * own callbacks grow it and deliver the blow. Target and TargetEndId form one registration on the
 * bunker, which DropTarget gives back. The AtkEff slot tells late callbacks whether their wave is
 * still the current one.
 */
#include "battle/enemies/bosses/o_enemy_90010.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/enemies/bosses/boss_bunker_point.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"

using engine::Vec3;

namespace {
OEnemy_BossIntro::IntroKind Kind90010() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90010_Fall;
  k.Roar = EEffName::Boss_90010_Roar;
  k.RoarGround = EEffName::Boss_90010_RoarGround;
  k.RoarFlash = EEffName::Boss_90010_RoarFlash;
  k.FallSnaps = true;
  k.RemoveFallOnArrive = false;
  k.DeferRoar = true;
  return k;
}
}  // namespace

OEnemy_90010::OEnemy_90010() : OEnemy_BossIntro(Kind90010()) {}

Vec3 OEnemy_90010::AtkPoint() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

Vec3 OEnemy_90010::BladePoint() const {
  return BladeFront.Get() != nullptr ? BladeFront->Position() : AtkPoint();
}

// fabs keeps the offset upward under a mirrored scale: a world scale of 2 or -2 lifts the origin
// by 0.13.
Vec3 OEnemy_90010::WaveOrigin() const {
  return GetObject()->Position() + Vec3{0.0f, std::fabs(GetObject()->LossyScale().y) * 0.065f, 0.0f};
}

void OEnemy_90010::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  ChargeEff.Detach();
  WarnEff.Detach();
  AtkEff.Detach();
  // The old registration goes before its id is cleared; without the id it could no longer be taken
  // off that bunker.
  if (BattleObjBase* b = Target.Get(); b != nullptr && TargetEndId != 0) b->RemoveEndCB(TargetEndId);
  Target.Reset();
  TargetEndId = 0;
  IsFired = IsWaveWait = false;
  AtkCnt = 0;
}

// =============================================================================================
// The entrance: the roar lights the blade, and splits its burst
// =============================================================================================

void OEnemy_90010::StartIdleProc(float dt) {
  // The base call may raise IsIntroRoar, so the flag is read before and after it; the glow starts
  // on that one step and not again while the roar runs.
  const bool roaring = IsIntroRoar;
  OEnemy_BossIntro::StartIdleProc(dt);
  if (!roaring && IsIntroRoar) {
    auto* spine = Spine.Get();
    StartChargeEff(spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(ROAR_ANIM) : 0.0f);
  }
}

void OEnemy_90010::IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e) {
  if (IsRoarFired || IsDie() || IsIntroAim || e.Name() != ROAR_EVENT || entry.Animation().name != ROAR_ANIM) return;
  // Set at the event, not in FireRoar, so a second event during the one-frame wait is dropped.
  IsRoarFired = true;
  IsRoarPending = true;  // the glow at the attack point follows a frame later
  PlayBossEff(EEffName::Boss_90010_RoarGround, Stand, Intro.RoarLife.y);
  if (auto* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine())) {
    const Vec3 c = cam->GetObject()->Position();
    if (OEff* flash = PlayBossEff(EEffName::Boss_90010_RoarFlash, {c.x, c.y, 0.0f}, Intro.RoarLife.z))
      flash->GetObject()->SetLocalScale(Vec3::One());
  }
  Shake(Intro.RoarShake);
}

void OEnemy_90010::FireRoar() {
  IsRoarPending = false;
  PlayBossEff(EEffName::Boss_90010_Roar, AtkPoint(), Intro.RoarLife.x);
}

// =============================================================================================
// The attack: glow, warning, lightning wave
// =============================================================================================

void OEnemy_90010::StartChargeEff(float duration) {
  // The margin outlasts the pose: a cast of 1 s asks for 1.1 s, leaving the 0.1 s that Shrink is
  // given when the attack begins.
  ChargeEff.Hold(dynamic_cast<OEff_Boss_90010_Charge*>(
      PlayBossEff(EEffName::Boss_90010_Charge, BladePoint(), Atk90010.ChargeMargin + duration)));
}

void OEnemy_90010::StartSpineAnimPlay(SpineAnim ani) {
  if (OEff_Boss_90010_Charge* glow = ChargeEff.Get()) {
    if (ani == SpineAnim::attack) {
      glow->Shrink(Atk90010.ChargeMargin);
    } else {
      ChargeEff.Remove();
    }
  }
  // A mark survives animation changes while its wave is waiting or flying; one whose attack threw
  // no wave is cleared here.
  if (!IsWaveWait && !AtkEff) WarnEff.Remove();
  if (ani == SpineAnim::attack_idle) {
    auto* spine = Spine.Get();
    const float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(AnimName(ani)) : 0.0f;
    // Stretches the pose over the cast: a 1 s animation cast in 2 s runs at 0.5. The 0.01 floor
    // avoids dividing by zero.
    SetSpineTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    StartChargeEff(CastingTime);
    return;
  }
  SetSpineTimeScale(1.0f);
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
  if (ani != SpineAnim::attack) return;
  if (auto cur = Current()) cur->mixDuration = 0.0f;
  StartWarnEff();
}

void OEnemy_90010::StartWarnEff() {
  // Re-arms StartActiveAtk. It stands before the early returns, so an attack that gets no mark can
  // still fire.
  IsFired = false;
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return;
  OEff* eff = map->Load_Eff(EEffName::Boss_90010_Warn, GetElement(), GetUnitIdx());
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(eff);
  if (warn == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  warn->SetShrink(Atk90010.WaveTime + Atk90010.ReleaseTime);
  const Vec3 o = WaveOrigin();
  if (auto p = boss_bunker_point::OnCollider(*bunker, {o.x, o.y})) {
    warn->SetPosition({p->x, p->y, 0.0f});
  } else {
    warn->SetPosition(bunker->GetOffsetPosition());
  }
  warn->GetObject()->SetLocalScale(BossScale());
  WarnEff.Hold(warn);
  warn->OnPlay();
}

void OEnemy_90010::StartActiveAtk() {
  if (IsFired || !IsPlay || IsDie() || State != EState::Atk) return;
  IsFired = true;
  PlayAtkSound();
  BattleObjBase* bunker = LiveBunker();
  // Without a living bunker or with zero power the sound has played but no wave follows; IsFired
  // stays set, so this attack does not try again.
  if (bunker == nullptr || GetPower() < static_cast<double>(std::numeric_limits<float>::min())) return;
  DropTarget();
  Target = bunker;
  TargetEndId = bunker->SetEndCB([this](BattleObjBase* obj) {
    if (Target.Get() != obj) return;
    // Target is emptied before the wave is removed, so a DropTarget from the wave's end notice
    // finds nothing left to unregister.
    Target.Reset();
    TargetEndId = 0;
    IsWaveWait = false;
    AtkEff.Remove();
  });
  // Fixed here, so changes during the flight do not alter the blow. Negative results become 0, and
  // the upper bound keeps the cast to int from overflowing.
  WaveDamage = static_cast<int>(std::clamp<int64_t>(GetDamage_Main(this, bunker), 0, std::numeric_limits<int>::max()));
  IsWaveWait = true;
}

void OEnemy_90010::DropTarget() {
  if (BattleObjBase* b = Target.Get(); b != nullptr && TargetEndId != 0) b->RemoveEndCB(TargetEndId);
  Target.Reset();
  TargetEndId = 0;
}

void OEnemy_90010::StartWave() {
  IsWaveWait = false;
  BattleObjBase* bunker = Target.Get();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return;
  const Vec3 o = WaveOrigin();
  Vec3 c = o;
  if (auto on = boss_bunker_point::OnCollider(*bunker, {o.x, o.y})) {
    c = {on->x, on->y, o.z};
  } else {
    const Vec3 p = bunker->GetOffsetPosition();
    const float r = bunker->GetMaxBodySize() * 0.5f;
    const float dx = o.x - p.x, dy = o.y - p.y;
    const float d2 = dx * dx + dy * dy;
    // Without a collider point the contact is the near rim of a circle around the bunker: centre
    // (0,0), r 1 and origin (3,4) give inv 0.2 and contact (0.6,0.8). An origin inside the circle
    // is its own contact.
    if (d2 != 0.0f && !(r >= 0.0f && d2 <= r * r)) {
      const float inv = r / std::sqrt(d2);
      c = {p.x + dx * inv, p.y + dy * inv, o.z};
    }
  }
  Contact = {c.x, c.y, o.z};
  const AtkData90010& a = Atk90010;
  if (OEff_Boss_90001_Warn* warn = WarnEff.Get()) {
    warn->SetPosition(Contact);
    warn->SetTime(a.WarnMargin + a.WaveTime);
  }
  OEff* eff = map->Load_Eff(EEffName::Boss_90010_Atk, GetElement(), GetUnitIdx());
  auto* wave = dynamic_cast<OEff_Move*>(eff);
  if (wave == nullptr) {
    if (eff != nullptr) eff->Remove();
    DropTarget();
    return;
  }
  wave->SetPosition(o);
  wave->GetObject()->SetLocalScale(BossScale() * a.WaveScale);
  // Turns the wave from its unrotated direction, up, towards the contact: straight up gives 90 -
  // 90 = 0, straight down -180.
  wave->GetObject()->SetLocalRotation(std::atan2(Contact.y - o.y, Contact.x - o.x) * 180.0f / std::numbers::pi_v<float> - 90.0f);
  PlaceLightning(wave, 0.0f);
  WaveFrom = o;
  wave->SetMoveCB([this](OEff_Move* w) { GrowArc(w); });
  engine::Ref<OEnemy_90010> self(this);
  wave->SetMoveType_Pos(Contact, [self](OEff_Move* m) {
    OEnemy_90010* boss = self.Get();
    return boss == nullptr || boss->WaveArrived(m);
  });
  // Flight time stays at WaveTime whatever the distance: 6 units in 0.3 s means a speed of 20.
  wave->SetSpeed(Vec3::Distance(o, Contact) / std::max(a.WaveTime, 0.01f));
  // The slot is filled before OnPlay because GrowArc and WaveArrived ignore a wave that is not in
  // it.
  AtkEff.Hold(wave, [this](OEff_Move*) { DropTarget(); });
  wave->OnPlay();
}

void OEnemy_90010::GrowArc(OEff_Move* wave) {
  if (wave != AtkEff.Get()) return;
  const float u = std::min(Vec3::Distance(wave->GetPosition(), WaveFrom) / std::max(Vec3::Distance(WaveFrom, Contact), 0.001f), 1.0f);
  // Built from the boss's scale afresh, so growth does not compound: 1.21 times halfway, 1.42 at
  // the contact.
  wave->GetObject()->SetLocalScale(BossScale() * ((1.0f + 0.42f * u) * Atk90010.WaveScale));
  PlaceLightning(wave, u);
}

void OEnemy_90010::PlaceLightning(OEff_Move* wave, float u) {
  engine::Object* ball = wave->GetObject()->Find("Projectile_Lightning_Ball_Lv3");
  if (ball == nullptr) return;
  ball->SetPosition(wave->GetPosition() + Vec3{0.0f, (1.0f - u) * std::fabs(GetObject()->LossyScale().y) * 0.43f, 0.0f});
}

bool OEnemy_90010::WaveArrived(OEff_Move* m) {
  OEff_Move* wave = AtkEff.Get();
  BattleObjBase* bunker = Target.Get();
  if (wave == nullptr || m != wave || !IsPlayingBunker(bunker) || !IsPlay || IsDie())
    return true;  // it ends without a blow
  wave->SetPosition(Contact);
  // Registration and slot are released before the damage, so a bunker that ends from this blow
  // does not call back into a finished wave.
  DropTarget();
  AtkEff.Detach();
  wave->Move_EndCB = nullptr;
  WarnEff.Remove();
  const AtkData90010& a = Atk90010;
  PlayBossEff(EEffName::Boss_90010_Hit, Contact, a.HitLife, a.HitScale);
  Shake(AtkCnt == 0 ? a.HitShake.x : a.HitShake.y, a.HitShakeTime);
  ++AtkCnt;
  bunker->OnDamage(this, wave, 0, static_cast<float>(WaveDamage), false, true);
  return true;
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90010::Proc(float dt, float runtime) {
  // Sampled before the step: an attack event inside it raises IsWaveWait too late for this frame.
  // The flag is checked again below because the bunker's end may have cancelled the wave
  // meanwhile.
  const bool waveDue = IsWaveWait;
  const bool wasAim = IsIntroAim;
  OEnemy_BossIntro::Proc(dt, runtime);  // the step, then the roar's glow a frame after its event
  if (!IsPlay || IsDie()) return;
  if (!wasAim && IsIntroAim) ChargeEff.Remove();  // the entrance is over: the roar's glow goes
  if (waveDue && IsWaveWait) StartWave();
  OEff_Boss_90010_Charge* glow = ChargeEff.Get();
  auto cur = Current();
  if (glow == nullptr || !cur || cur->Animation().name == AnimName(SpineAnim::attack)) return;
  glow->SetPose(BladePoint(), GetObject()->LocalScale(), cur->TrackTime(), cur->Animation().name == ROAR_ANIM);
}

void OEnemy_90010::Remove() {
  IsWaveWait = false;
  IsRoarPending = false;
  DropTarget();
  if (OEff_Move* wave = AtkEff.Get()) {
    AtkEff.Detach();
    // Replaces the move towards the contact with one to where the wave already is, with no arrival
    // check passed, so removal lands no blow.
    wave->SetMoveType_Pos(wave->GetPosition());
    wave->Remove();
  }
  ChargeEff.Remove();
  WarnEff.Remove();
  OEnemy_BossIntro::Remove();
}
