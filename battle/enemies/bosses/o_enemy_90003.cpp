/*
 * Runs a boss that charges in its hand, marks the bunker and throws a blade whose arrival deals
 * the damage. StartSpineAnimPlay sets up the charge for the casting animation and the warning for
 * the attack animation. The attack event only sets IsAtkWait; Proc then launches the blade through
 * StartAtkEff, and the blade's end calls AtkMoveEndCB, which decides whether it hit. The warning
 * belongs to the throw rather than the animation, so it stays while a throw is pending or a blade
 * is in flight.
 */
#include "battle/enemies/bosses/o_enemy_90003.h"

#include <algorithm>

#include "battle/enemies/bosses/boss_path.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"

using engine::Vec3;

namespace {
// Cast-time path of the hand (x, y, t), recorded from the cast animation.
constexpr float kFanPath[][3] = {
    {-0.320769f, 0.707327f, 0.0f},      {-0.32224f, 0.697098f, 0.3f},      {-0.294341f, 0.671732f, 0.4f},
    {-0.290825f, 0.666976f, 0.466667f}, {-0.280579f, 0.658955f, 0.5f},     {-0.139359f, 0.556544f, 0.533333f},
    {-0.139778f, 0.560801f, 0.666667f}, {-0.117892f, 0.550725f, 0.766667f}, {-0.11702f, 0.560045f, 1.0f},
    {-0.108955f, 0.548032f, 1.3f},      {-0.110262f, 0.552166f, 1.4f},     {-0.12021f, 0.572627f, 1.53333f},
    {-0.120564f, 0.573695f, 1.6f},      {-0.145149f, 0.624581f, 1.63333f}, {-0.161762f, 0.661076f, 1.93333f},
    {-0.163141f, 0.664123f, 2.16667f},  {-0.168275f, 0.65127f, 2.66667f},  {-0.159222f, 0.666382f, 3.36667f},
    {-0.169309f, 0.657385f, 3.63333f},  {-0.164832f, 0.648038f, 3.76667f}, {-0.147294f, 0.625563f, 3.93333f},
    {-0.13629f, 0.603566f, 4.03333f},   {-0.123665f, 0.596266f, 4.06667f}, {-0.106389f, 0.562544f, 4.23333f},
    {-0.091895f, 0.545329f, 4.4f},      {-0.0985f, 0.521718f, 4.76667f},   {-0.095918f, 0.52413f, 5.0f},
};

OEnemy_BossIntro::IntroKind Kind90003() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90003_Fall;
  k.Roar = EEffName::Boss_90003_Roar;
  k.RoarGround = EEffName::Boss_90003_RoarGround;
  k.RoarFlash = EEffName::Boss_90003_RoarFlash;
  k.FallSnaps = false;
  k.RemoveFallOnArrive = true;
  k.DeferRoar = true;
  return k;
}
}  // namespace

OEnemy_90003::AtkData90003::AtkData90003() {
  // Each attack data object gets its own copy of the path, with the time in seconds as the third
  // number.
  for (const auto& k : kFanPath) FanPath.push_back({k[0], k[1], k[2]});
}

OEnemy_90003::OEnemy_90003() : OEnemy_BossIntro(Kind90003()) {
  Intro.FallScale = 0.48f;
  Intro.ArriveShake = {19.0f, 0.48f};
  Intro.RoarLife = {0.4f, 0.7333333f, 0.1666667f};
  Intro.RoarShake = {8.0f, 0.33f};
}

void OEnemy_90003::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  AtkCnt = 0;
  // A wait flag left from an earlier run would launch a blade without a new attack event.
  IsAtkWait = IsAtkFire = false;
  ChargeEff.Detach();
  WarnEff.Detach();
  AtkEff.Detach();
  HitEff.Detach();
}

Vec3 OEnemy_90003::FanPoint(float t) const { return boss_path::PointAt(Atk90003.FanPath, t); }

// =============================================================================================
// Attack cycle
// =============================================================================================

void OEnemy_90003::ClearWarn() {
  // An animation change in mid-throw must not take the mark away; in that case AtkMoveEndCB
  // removes it when the blade ends.
  if (!IsAtkWait && !AtkEff) WarnEff.Remove();
}

void OEnemy_90003::StartSpineAnimPlay(SpineAnim ani) {
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  // Casting returns early because the last branch would remove the new charge and reset the
  // animation speed to 1.
  if (ani == SpineAnim::attack_idle) {
    ChargeEff.Remove();
    ClearWarn();
    if (valid) {
      const float len = spine->GetAnimationLength(AnimName(SpineAnim::attack_idle));
      // Fits one pass of the animation into the casting time: a 1.5 second animation over a 3
      // second cast runs at 0.5.
      spine->SetTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
    }
    const Vec3 at = BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
    auto* charge = dynamic_cast<OEff_Boss_90003_Charge*>(PlayBossEff(EEffName::Boss_90003_Charge, at, CastingTime + Atk90003.EndMargin));
    ChargeEff.Hold(charge);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    return;
  }
  if (ani == SpineAnim::attack) {
    ClearWarn();
    // Allows the next throw. A blade still in flight blocks StartActiveAtk on its own, whatever
    // this flag says.
    IsAtkFire = false;
    SetSpineTimeScale(1.0f);
    // The charge was created to last only for the cast, so its time is set again to cover the
    // attack animation. It normally ends sooner, when the blade leaves.
    if (auto* charge = ChargeEff.Get(); charge != nullptr && valid)
      charge->SetTime(spine->GetAnimationLength(AnimName(SpineAnim::attack)) + Atk90003.EndMargin);
    if (BattleObjBase* bunker = LiveBunker()) {
      OMap* map = Map();
      auto* warn = map != nullptr ? dynamic_cast<OEff_Boss_90001_Warn*>(map->Load_Eff(EEffName::Boss_90003_Warn, GetElement(), GetUnitIdx())) : nullptr;
      if (warn != nullptr) {
        warn->SetShrink(Atk90003.WarnTime);
        warn->SetPosition(bunker->GetOffsetPosition());
        warn->GetObject()->SetLocalScale(BossScale());
        WarnEff.Hold(warn);
        warn->OnPlay();
      }
    }
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    // The blend can only be cut after the base call, once the attack entry is the current one.
    if (auto cur = Current()) cur->mixDuration = 0.0f;
    return;
  }
  ChargeEff.Remove();
  ClearWarn();
  SetSpineTimeScale(1.0f);
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
}

void OEnemy_90003::StartActiveAtk() {
  // One throw at a time: events are ignored before the boss may aim, after this animation's throw,
  // while one is waiting or while a blade flies.
  if (!IsIntroAim || IsAtkFire || IsAtkWait || AtkEff) return;
  PlayAtkSound();
  IsAtkWait = true;
}

void OEnemy_90003::StartAtkEff() {
  IsAtkWait = false;
  // Marked as fired before the bunker is looked up, so an attack without a target is used up and
  // not tried again.
  IsAtkFire = true;
  ChargeEff.Remove();
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) {
    // Nothing to throw at: no blade and no warning left behind.
    WarnEff.Remove();
    return;
  }
  Launch = BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
  const float speed = std::max(Atk90003.Speed, 0.01f);
  const Vec3 target = bunker->GetOffsetPosition();
  // The warning is timed to outlast the flight by the margin: 6 units at speed 12 give 0.5 seconds
  // plus EndMargin. The floor on the speed keeps this division valid.
  if (auto* warn = WarnEff.Get()) warn->SetTime(Vec3::Distance(Launch, target) / speed + Atk90003.EndMargin);
  auto* shot = dynamic_cast<OEff_Boss_90003_Atk*>(map->Load_Eff(EEffName::Boss_90003_Atk, GetElement(), GetUnitIdx()));
  if (shot == nullptr) return;
  shot->SetMoveType_Target(bunker);
  shot->SetSpeed(speed);
  shot->SetPosition(Launch);
  shot->GetObject()->SetLocalScale(BossScale());
  shot->SetWind(target - Launch);
  // The end callback is attached before the blade starts playing, so even a blade that ends at
  // once is reported.
  AtkEff.Hold(shot, [this](OEff_Boss_90003_Atk* s) { AtkMoveEndCB(s); });
  shot->OnPlay();
}

void OEnemy_90003::AtkMoveEndCB(OEff_Boss_90003_Atk* shot) {
  WarnEff.Remove();
  BattleObjBase* bunker = LiveBunker();
  if (!IsPlay || IsDie() || bunker == nullptr) return;
  // Only a blade that reached the bunker lands; one removed on its way (or whose bunker went)
  // deals nothing.
  const Vec3 at = shot->GetPosition();
  // The reach is half the bunker's body size plus a small tolerance: for a size of 2, a blade that
  // ends within 1.05 units counts as a hit.
  if (Vec3::Distance(at, bunker->GetOffsetPosition()) > bunker->GetMaxBodySize() * 0.5f + 0.05f) return;
  HitEff.Hold(PlayBossEff(EEffName::Boss_90003_Hit, at, Atk90003.HitLife));
  // The shake is chosen before the count goes up, so the first landed hit uses x and later ones y.
  // Misses do not count.
  Shake(AtkCnt <= 0 ? Atk90003.HitShake.x : Atk90003.HitShake.y, Atk90003.HitShakeTime);
  ++AtkCnt;
  OnAtk();
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90003::Proc(float dt, float runtime) {
  // The flag is read before the base step, so an event raised during that step waits for the next
  // frame. It is tested again afterwards because the step may also have cancelled the throw.
  const bool wait = IsAtkWait;
  OEnemy_BossIntro::Proc(dt, runtime);
  if (!IsPlay || IsDie()) return;
  if (wait && IsAtkWait) StartAtkEff();
  auto* charge = ChargeEff.Get();
  auto cur = Current();
  if (charge == nullptr || !cur) return;
  const float t = cur->TrackTime();
  const bool isAttack = cur->Animation().name == AnimName(SpineAnim::attack);
  Vec3 pos = BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
  // While casting, the charge follows the recorded hand path, which is relative to the boss and so
  // is turned into world space. It is read by track time, so it stays matched to the animation
  // when the cast is stretched. In the attack, or with fewer than two path points, the attack
  // point is used.
  if (!isAttack && Atk90003.FanPath.size() >= 2) pos = GetObject()->TransformPoint(FanPoint(t));
  charge->SetPosition(pos);
  charge->SetPose(t, isAttack);
}

void OEnemy_90003::Remove() {
  IsAtkWait = false;
  if (auto* shot = AtkEff.Get()) {
    // The slot lets go of the blade before the blade is removed, so this removal is not handled as
    // the end of a throw.
    AtkEff.Detach();
    shot->TargetCancel();
    shot->Remove();
  }
  ChargeEff.Remove();
  WarnEff.Remove();
  HitEff.Remove();
  OEnemy_BossIntro::Remove();
}
