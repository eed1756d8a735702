/*
 * Drives a boss strike in which the attack event only arms a slam; the next frame step launches a
 * crack effect, and the damage falls when that crack reaches the roof. StartSpineAnimPlay prepares
 * each cast or strike, Proc releases the slam and poses the lights, and AtkMoveEndCB ends the
 * flight. Target, WarnEff and AtkEff form one group that can outlive the animation while a crack
 * is in flight. Alongside this, an HP line arms IsBigHitNext, the next cast turns it into
 * IsBigHit, and the slam spends it.
 */
#include "battle/enemies/bosses/o_enemy_90005.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/effects/boss_easing.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;
namespace E = boss_easing;

namespace {
OEnemy_BossIntro::IntroKind Kind90005() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90005_Fall;
  k.Roar = EEffName::Boss_90005_Roar;
  k.RoarGround = EEffName::Boss_90005_RoarGround;
  k.RoarFlash = EEffName::Boss_90005_RoarFlash;
  k.FallSnaps = true;            // the falling streak snaps to the stand and raises its dust
  k.RemoveFallOnArrive = false;  // and plays out its own move
  k.DeferRoar = true;
  return k;
}

constexpr float kFrames = 30.0f;  // animation frames per second of the strike's windows
}  // namespace

OEnemy_90005::OEnemy_90005() : OEnemy_BossIntro(Kind90005()) {
  Intro.FallScale = 1.0f;
  Intro.RoarLife = {1.0f, 0.8f, 0.25f};
  Intro.RoarShake = {18.0f, 0.6f};
  // Copies the default margin at construction; a later change to Atk90005.EndMargin does not reach
  // the intro.
  Intro.RoarMargin = Atk90005.EndMargin;
}

// Clears the strike, big-hit and wake state of an earlier play. Slots are detached, which does not
// remove the effects they held.
void OEnemy_90005::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  IsBigHitNext = IsBigHit = false;
  CastLoop = 1;
  BigHitShakeLeft = BigHitShakeWait = 0.0f;
  AtkCnt = 0;
  CrackDamage = 0;
  IsFired = IsSlamWait = HasWakePose = false;
  Roar.reset();
  Attack.reset();
  Target.Detach();
  ChargeEff.Detach();
  WarnEff.Detach();
  AtkEff.Detach();
  for (auto& w : FireWake) w.Reset();
}

Vec3 OEnemy_90005::AtkPos() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

// =============================================================================================
// HP lines and big hits
// =============================================================================================

void OEnemy_90005::OnHPLine(float /*line*/) { IsBigHitNext = true; }

// Moves the armed flag to the current cast. Being a bool, it yields one big hit even if several HP
// lines were crossed since the last cast.
float OEnemy_90005::StartCastTime() {
  IsBigHit = IsBigHitNext;
  IsBigHitNext = false;
  CastLoop = 1;
  BigHitShakeLeft = BigHitShakeWait = 0.0f;
  if (!IsBigHit) return CastingTime;
  auto* spine = Spine.Get();
  const float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(AnimName(SpineAnim::attack_idle)) : 0.0f;
  // Picks the whole number of loops nearest to the big-hit time: a 3 s animation gives 11 / 3 =
  // 3.67, so 4 loops. The caller then sets the time scale to 3 * 4 / 11, about 1.09, so that the
  // loops fill the 11 s exactly.
  const int loops = Utile_Class_Math::RoundToint(static_cast<double>(BigHit90005.Time) / std::max(len, 0.01f));
  CastLoop = loops < 2 ? 1 : loops;
  BigHitShakeLeft = BigHit90005.Time;
  return BigHit90005.Time;
}

void OEnemy_90005::Proc_BigHitShake(float dt) {
  if (!(BigHitShakeLeft > 0.0f)) return;
  BigHitShakeLeft -= dt;
  BigHitShakeWait -= dt;
  if (BigHitShakeWait > 0.0f) return;
  const float gap = std::max(BigHit90005.ShakeGap, 0.05f);
  // Adding the gap instead of assigning it carries the overshoot over: a wait of -0.02 becomes
  // 0.43, which keeps the rhythm steady. The wait starts at zero, so the first pulse comes on the
  // first step.
  BigHitShakeWait += gap;
  Shake(BigHit90005.Shake, gap);
}

// Call it once per strike: it clears IsBigHit, so a second call would return the plain damage.
// With the default factor, 150 becomes 3000.
int OEnemy_90005::GetBigHitDamage(int64_t damage) {
  if (!IsBigHit) {
    return static_cast<int>(std::clamp<int64_t>(damage, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  IsBigHit = false;
  // Worked out wide and held to the int range: a large hit never wraps into a negative one.
  return Utile_Class_Math::RoundToint(static_cast<double>(BigHit90005.DmgMul) * static_cast<double>(damage));
}

// =============================================================================================
// Entrance: the roar burns the charge lights too
// =============================================================================================

void OEnemy_90005::StartIdleProc(float dt) {
  // Read before the base step, so that the test below passes only on the frame in which the roar
  // begins.
  const bool roaring = IsIntroRoar;
  OEnemy_BossIntro::StartIdleProc(dt);
  if (roaring || !IsIntroRoar || IsIntroAim || !IsPlay || IsDie()) return;
  auto cur = Current();
  if (!cur || cur->Animation().name != ROAR_ANIM) return;
  // PoseCharge compares the current entry with this one to tell the charge effect that the boss is
  // roaring.
  Roar = cur;
  StartChargeEff(cur->AnimationEnd());
}

// =============================================================================================
// Cast and strike
// =============================================================================================

void OEnemy_90005::StartSpineAnimPlay(SpineAnim ani) {
  // A change of animation cancels a slam that was armed but not yet released.
  IsSlamWait = false;
  HasWakePose = false;
  Attack.reset();
  Roar.reset();
  // The cast's charge is kept into the strike, where StartChargeEff gives it a new lifetime
  // instead of loading another.
  if (ani != SpineAnim::attack) ChargeEff.Remove();
  // A crack still in flight needs its target to deal damage, so target and warning are dropped
  // only when there is none.
  if (!AtkEff) {
    Target.Detach();
    WarnEff.Remove();
  }
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  if (ani == SpineAnim::attack_idle) {
    const float d = StartCastTime();
    const float len = valid ? spine->GetAnimationLength(AnimName(SpineAnim::attack_idle)) : 0.0f;
    SetSpineTimeScale(len > 0.0f ? len * static_cast<float>(CastLoop) / std::max(d, 0.01f) : 1.0f);
    StartChargeEff(d);
    return;
  }
  SetSpineTimeScale(1.0f);
  if (ani != SpineAnim::attack) return;
  auto cur = Current();
  // If the base call did not leave the strike animation playing, there is no entry to time the
  // warning or the slam by.
  if (!cur || cur->Animation().name != AnimName(SpineAnim::attack)) return;
  cur->mixDuration = 0.0f;
  StartChargeEff(cur->AnimationEnd());
  StartWarnEff(cur);
}

// With CastLoop at 4, three completions restart the animation and bring the count to 1; the fourth
// goes to the base class.
void OEnemy_90005::SpineAnimComplate(engine::anim::TrackEntry& entry) {
  // A big-hit cast plays its casting animation CastLoop times; only the last leads to the strike.
  if (entry.Animation().name == AnimName(SpineAnim::attack_idle) && CastLoop >= 2 && IsPlay && !IsDie()) {
    if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
      --CastLoop;
      // Restarted on the spine directly: going through StartSpineAnimPlay would run StartCastTime
      // again and lose the loop count and the big hit.
      spine->SetAnimation(0, AnimName(SpineAnim::attack_idle), false);
      return;
    }
  }
  OEnemy_BossIntro::SpineAnimComplate(entry);
}

// Shared by roar, cast and strike; a charge that is already live only gets its time reset.
void OEnemy_90005::StartChargeEff(float duration) {
  const float life = Atk90005.EndMargin + duration;
  if (auto* charge = ChargeEff.Get()) {
    charge->SetTime(life);
    return;
  }
  auto* charge = dynamic_cast<OEff_Boss_90005_Charge*>(PlayBossEff(EEffName::Boss_90005_Charge, GetObject()->Position(), life));
  if (charge == nullptr) return;
  ChargeEff.Hold(charge);
  for (std::size_t i = 0; i < FIRE_WAKES; ++i) {
    engine::Object* wake = charge->GetObject()->Find("FireWake" + std::to_string(i));
    // Stored even when null, so a wake from an earlier charge is not kept. Wakes start hidden
    // until PoseCharge shows them.
    FireWake[i] = wake;
    if (wake == nullptr) continue;
    wake->SetActive(false);
    // Local simulation makes particles already emitted follow the wake as PoseCharge moves, turns
    // and scales it.
    for (auto* ps : engine::render::ParticleSystemComponent::AllSystems(*wake))
      ps->system.main.simulationSpace = engine::render::SimulationSpace::Local;
  }
}

void OEnemy_90005::StartWarnEff(const std::shared_ptr<engine::anim::TrackEntry>& entry) {
  // While an earlier crack is flying, Attack stays empty, so StartActiveAtk ignores this strike's
  // event.
  if (AtkEff) return;
  IsFired = false;
  // Set before the bunker check, so the strike's lights and wakes are posed even without a target.
  Attack = entry;
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return;
  Target.Hold(bunker);
  // Fixed here for the whole strike: warning, crack and hit all use this point, even if the bunker
  // moves. A vertical scale of 2 puts it 0.236 above the offset position.
  Roof = bunker->GetOffsetPosition() + Vec3{0.0f, bunker->GetObject()->LossyScale().y * Atk90005.RoofOffset, 0.0f};
  OEff* eff = map->Load_Eff(EEffName::Boss_90005_Warn, GetElement(), GetUnitIdx());
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(eff);
  if (warn == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  // Shrinks over 0.533 + 0.3, about 0.833 s, which spans the slam and the crack's flight.
  warn->SetShrink(Atk90005.SlamTime + Atk90005.CrackTime);
  warn->SetPosition(Roof);
  warn->GetObject()->SetLocalScale(BossScale());
  WarnEff.Hold(warn);
  warn->OnPlay();
}

void OEnemy_90005::StartActiveAtk() {
  if (IsFired || !Attack || Target.Get() == nullptr || !(GetPower() > 0.0)) return;
  IsFired = true;
  PlayAtkSound();
  IsSlamWait = true;
}

bool OEnemy_90005::CanAttack() const {
  // Compares the entries themselves, not their names, so another run of the same animation does
  // not count as this strike.
  if (!IsIntroAim || !IsPlay || IsDie() || State != EState::Atk || !Attack || Attack != Current()) return false;
  return IsPlayingBunker(Target.Get());
}

void OEnemy_90005::StartSlam(float dt, float runtime) {
  // Cleared before the checks, so a slam that fails them is not tried again on the next frame.
  IsSlamWait = false;
  if (!CanAttack() || !(GetPower() > 0.0)) return;
  BattleObjBase* bunker = Target.Get();
  OMap* map = Map();
  if (map == nullptr) return;
  // Damage is settled at launch and kept until the crack lands; this is also where a big hit is
  // spent.
  CrackDamage = GetBigHitDamage(GetDamage_Main(this, bunker));
  const Vec3 p = AtkPos();
  PlayBossEff(EEffName::Boss_Landing, p, Atk90005.SlamLife, Atk90005.DustScale);
  PlayBossEff(EEffName::Boss_90005_Slam, p, Atk90005.SlamLife);
  OEff* eff = map->Load_Eff(EEffName::Boss_90005_Atk, GetElement(), GetUnitIdx());
  auto* crack = dynamic_cast<OEff_Move*>(eff);
  if (crack == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  crack->SetPosition(p);
  crack->GetObject()->SetLocalScale(BossScale());
  // The move and trail callbacks hold a Ref and check it, since the crack could still be moving
  // after the boss is gone. Without a boss the move simply ends.
  engine::Ref<OEnemy_90005> self(this);
  crack->SetMoveType_Pos(Roof, [self](OEff_Move* m) {
    OEnemy_90005* boss = self.Get();
    return boss == nullptr || boss->AtkMoveEndCB(m);
  });
  // Speed follows distance, so the flight takes CrackTime however far the roof is: 3 units in 0.3
  // s is 10 units per second.
  crack->SetSpeed(Vec3::Distance(p, Roof) / std::max(Atk90005.CrackTime, 0.01f));
  crack->SetTailTime(Atk90005.TrailTime, [self](OEff* src, Vec3 pos, float left) {
    if (OEnemy_90005* boss = self.Get()) boss->CreateTrail(src, pos, left);
  });
  // A crack that ends any other way takes the strike's target with it.
  AtkEff.Hold(crack, [this](OEff_Move* c) {
    c->SetTailTime(0.0f, nullptr);
    Target.Detach();
  });
  crack->OnPlay();
  // Steps the crack with the current frame's time, so it does not lose a frame at launch.
  crack->OnUpdate(dt, runtime);
}

// Marks are left only by the crack now held and while its target is still in play; each is
// advanced by dt at once to match its place in the flight.
void OEnemy_90005::CreateTrail(OEff* source, Vec3 position, float dt) {
  if (source == nullptr || source != AtkEff.Get() || !IsPlay || IsDie() || !IsPlayingBunker(Target.Get())) return;
  if (OEff* mark = PlayBossEff(EEffName::Boss_90005_Slam, position, Atk90005.TrailLife, Atk90005.TrailScale))
    mark->OnUpdate(dt, 0.0f);
}

bool OEnemy_90005::AtkMoveEndCB(OEff_Move* crack) {
  // Always true: the crack ends on the roof, with or without a blow.
  if (crack == nullptr || crack != AtkEff.Get() || !IsPlay || IsDie()) return true;
  BattleObjBase* bunker = Target.Get();
  if (!IsPlayingBunker(bunker)) return true;
  crack->SetPosition(Roof);
  // Let go before the target is cleared, so this counts as a regular landing and not as the early
  // end handled by the callback given to Hold. The bunker pointer was copied above and stays
  // usable for the damage call.
  AtkEff.Detach();
  crack->SetTailTime(0.0f, nullptr);
  Target.Detach();
  WarnEff.Remove();
  PlayBossEff(EEffName::Boss_90005_Hit, Roof, Atk90005.HitLife);
  Shake(AtkCnt <= 0 ? Atk90005.HitShake.x : Atk90005.HitShake.y, Atk90005.HitShakeTime);
  ++AtkCnt;
  bunker->OnDamage(this, crack, 0, static_cast<float>(CrackDamage), false, true);
  return true;
}

// =============================================================================================
// Charge lights and flame wakes
// =============================================================================================

Vec3 OEnemy_90005::WakeAnchor(const char* bone, Vec3 fallback) const {
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return fallback;
  return spine->GetBoneWorldPosition(bone).value_or(fallback);
}

// A move straight to the right gives a raw direction of (-1, 0), limited to (-0.54, 0.67) and
// normalised to about (-0.63, 0.78). The two limits keep the tilt within about 39 degrees of
// vertical. The distance threshold grows with scale, so small jitter does not swing the flames.
Vec3 OEnemy_90005::WakeBack(Vec3 previous, Vec3 current, float scale) const {
  const Vec3 up{0.0f, 1.0f, 0.0f};
  const float dx = previous.x - current.x, dy = previous.y - current.y;
  const float dist = std::sqrt(dx * dx + dy * dy);
  if (!HasWakePose || dist < 0.01f * scale || dist <= 0.0f) return up;
  float x = std::clamp(dx / dist, -0.54f, 0.54f);
  float y = std::max(dy / dist, 0.67f);
  const float n = std::sqrt(x * x + y * y);
  return {x / n, y / n, 0.0f};
}

void OEnemy_90005::PoseCharge() {
  OEff_Boss_90005_Charge* charge = ChargeEff.Get();
  auto e = Current();
  if (charge == nullptr || !e) return;
  const Vec3 fallback = GetObject()->Position();
  for (std::size_t j = 0; j < CHARGE_POINTS; ++j) {
    engine::Object* p = j < ChargePos.size() ? ChargePos[j].Get() : nullptr;
    // Missing points fall back to the boss's position, so a short ChargePos list is tolerated.
    ChargePoints[j] = p != nullptr ? p->Position() : fallback;
  }
  const bool strike = Attack && e == Attack;
  const float t = e->TrackTime();
  const float f = t * kFrames;
  // Wakes show from frame 8 up to 17.5, about 0.27 to 0.58 s into the strike; the slam at 0.533 s
  // is frame 16.
  const bool show = strike && f >= 8.0f && f < 17.5f;
  const Vec3 atk = AtkPos();
  const Vec3 tip = strike ? WakeAnchor("attack_point", atk) : atk;
  const Vec3 chest = strike ? WakeAnchor("lb_chest", ChargePoints[4]) : ChargePoints[4];
  const float s = std::fabs(charge->GetObject()->LossyScale().y);
  // Both directions need the previous anchors, so they are worked out before those are overwritten
  // below.
  const Vec3 tipDir = WakeBack(LastWakeTip, tip, s);
  const Vec3 chestDir = WakeBack(LastWakeChest, chest, s);
  LastWakeTip = tip;
  LastWakeChest = chest;
  // Outside a strike this stays false, so the first posed frame of the next strike points the
  // wakes up instead of using stale anchors.
  HasWakePose = strike;
  const float g = E::Smooth((f - 8.0f) * 0.25f);
  const float h = E::Clamp01((f - 15.0f) / 2.5f);
  // Length starts at a quarter when g is 0, is full at g = 1, and shrinks to 0.48 as h goes from 0
  // to 1 between frames 15 and 17.5. Width is its square root, about 0.69 at that end, so flames
  // thin more slowly than they shorten.
  const float L = (1.0f - 0.52f * h) * (g + 0.25f * (1.0f - g));
  const float W = std::sqrt(L);
  for (std::size_t j = 0; j < FIRE_WAKES; ++j) {
    engine::Object* wake = FireWake[j].Get();
    if (wake == nullptr) continue;
    if (show) {
      Vec3 base = tip;
      // Wakes 0 and 1 sit on the hand, 2 and 3 left of the chest, 4 and 5 right of it.
      if (j >= 2) base = chest + Vec3{s * (j <= 3 ? -0.19f : 0.19f), 0.0f, 0.0f};
      const Vec3 dir = j <= 1 ? tipDir : chestDir;
      wake->SetLocalScale({W, L, 1.0f});
      // Converts radians to degrees; the 90 is taken off because an unrotated wake points up, so
      // direction (0, 1) gives 0.
      wake->SetLocalRotation(std::atan2(dir.y, dir.x) * 57.29578f - 90.0f);
      wake->SetPosition(base + dir * (s * L * (j % 2 == 0 ? 0.26f : 0.14f)));
    }
    if (wake->ActiveSelf() != show) wake->SetActive(show);
  }
  charge->SetPose(ChargePoints, t, e->AnimationEnd(), Roar && e == Roar, strike, Atk90005.SlamTime);
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90005::Proc(float dt, float runtime) {
  // An event fired inside the base step finds slamWait false and waits for the next frame. Testing
  // the member again afterwards drops a slam that the base step cancelled by changing the
  // animation.
  const bool slamWait = IsSlamWait;
  OEnemy_BossIntro::Proc(dt, runtime);
  if (!IsPlay || IsDie()) return;
  Proc_BigHitShake(dt);
  if (slamWait && IsSlamWait) StartSlam(dt, runtime);
  PoseCharge();
}

// Ends the crack without a blow: the slot, trail and arrival callback are all cut before Remove,
// so none of them can run strike code.
void OEnemy_90005::DropCrack() {
  OEff_Move* crack = AtkEff.Get();
  AtkEff.Detach();
  if (crack == nullptr) return;
  crack->SetTailTime(0.0f, nullptr);
  crack->Move_EndCB = nullptr;
  crack->Remove();
}

void OEnemy_90005::Remove() {
  // The crack goes first, so no damage can land while the rest of the strike is being cleared.
  DropCrack();
  WarnEff.Remove();
  ChargeEff.Remove();
  Target.Detach();
  Attack.reset();
  Roar.reset();
  IsFired = IsSlamWait = false;
  IsBigHitNext = IsBigHit = false;
  CastLoop = 1;
  BigHitShakeLeft = BigHitShakeWait = 0.0f;
  IsRoarPending = false;
  IsIntroAim = false;
  OEnemy_BossIntro::Remove();
}
