/*
 * Runs a boss whose entrance, summons and strike are all advanced from Proc. StartIdleProc drives
 * the entrance until the base raises IsIntroAim, which starts two summon groups and allows charges
 * and warnings. A strike passes through StartSpineAnimPlay, StartActiveAtk, StartWave and
 * WaveArrived in that order, sharing Target, Roof, WaveDamage and WaveRemaining. The bunker's end
 * callback is registered at the attack event and must be dropped, through DropTarget, on every way
 * out.
 */
#include "battle/enemies/bosses/o_enemy_90008.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/effects/boss_easing.h"
#include "battle/enemies/enemy_context.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"

using engine::Vec3;
namespace E = boss_easing;

namespace {
// The fall effect stays after arrival and the roar is deferred, so this kind can time both itself.
OEnemy_BossIntro::IntroKind Kind90008() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90008_Fall;
  k.Roar = EEffName::Boss_90008_Roar;
  k.RoarGround = EEffName::Boss_90008_RoarGround;
  k.RoarFlash = EEffName::Boss_90008_RoarFlash;
  k.RemoveFallOnArrive = false;
  k.DeferRoar = true;
  return k;
}
}  // namespace

OEnemy_90008::OEnemy_90008() : OEnemy_BossIntro(Kind90008()) {
  Intro.RoarLife = {0.5333333f, 0.5333333f, 0.1333333f};
  Intro.RoarShake = {18.0f, 0.6f};
}

// Without an attack bone the boss's own position serves, so callers need no null check.
Vec3 OEnemy_90008::AtkPoint() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

void OEnemy_90008::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  FallEff.Detach();
  AtkEff.Detach();
  WarnEff.Detach();
  ChargeEff.Detach();
  // The old callback must be unregistered while Target and its id are still known; after the
  // resets below it could no longer be found.
  if (BattleObjBase* b = Target.Get(); b != nullptr && TargetEndId != 0) b->RemoveEndCB(TargetEndId);
  Target.Reset();
  TargetEndId = 0;
  IsFired = IsWaveWait = false;
  AtkCnt = 0;
  SummonGroup = SummonLeft = 0;
  SummonWait = 0.0f;
}

// =============================================================================================
// The entrance: the falling flash
// =============================================================================================

void OEnemy_90008::StartIdleProc(float dt) {
  if (!IsIntroFall && GetIntroTime() >= Intro.FallStart) {
    IsIntroFall = true;  // the shared entrance leaves the fall to this kind
    StartFall();
  }
  OEnemy_BossIntro::StartIdleProc(dt);
}

// The fall starts one body height above the camera area's top and ends at Stand. It is held before
// OnPlay because the landing callback compares the mover with FallEff.
void OEnemy_90008::StartFall() {
  const Vec3 from{Stand.x, enemy_context::CamAreaTop(*this) + GetBodySize().y, Stand.z};
  OEff_Move* move = LaunchFall(EEffName::Boss_90008_Fall, from, BossScale(), [this](OEff_Move* m) {
    // The flash appears if this is still the held fall and the boss has not arrived yet; a late or
    // replaced fall lands without one.
    if (m == FallEff.Get() && IsPlay && !IsDie() && !IsIntroArrive) PlayBossEff(EEffName::Boss_90008_Hit, Stand, FallLight.x, FallLight.y);
  });
  if (move == nullptr) return;
  FallEff.Hold(move);
  move->OnPlay();
}

// =============================================================================================
// Summons from the entrance's end
// =============================================================================================

void OEnemy_90008::StartIntroSummon() {
  SummonGroup = 1;
  // A zero wait makes the first summon due in the very next ProcIntroSummon call.
  SummonWait = 0.0f;
  SummonLeft = std::max(Summon90008.Cnt1, 0);
}

// Steps the group from 1 to 2 and then to 0, which stops ProcIntroSummon. A negative count is
// taken as zero, and such a group is passed over in one call.
void OEnemy_90008::NextSummonGroup() {
  SummonWait = 0.0f;
  if (SummonGroup == 1) {
    SummonGroup = 2;
    SummonLeft = std::max(Summon90008.Cnt2, 0);
    return;
  }
  SummonGroup = 0;
  SummonLeft = 0;
}

// Handles at most one summon per call. With a count of 10, the first comes at once and nine random
// waits follow; the tenth leaves SummonLeft at 0 and falls through to the next group, whose first
// summon comes a call later.
void OEnemy_90008::ProcIntroSummon(float dt) {
  if (SummonGroup <= 0 || IsDie()) return;
  if (SummonLeft > 0) {
    SummonWait -= dt;
    if (SummonWait > 0.0f) return;
    // A missing or boss-grade stage enemy still counts.
    if (const TEnemyInfoData* kind = GetStageTEnemy(SummonGroup == 1 ? Summon90008.Pos1 : Summon90008.Pos2)) Summon_Enemy(kind);
    --SummonLeft;
    if (SummonLeft > 0) {
      SummonWait = Rand().Range(0.0f, std::max(Summon90008.GapMax, 0.0f));
      return;
    }
  }
  NextSummonGroup();
}

// =============================================================================================
// The attack: charge, warning, breath wave
// =============================================================================================

bool OEnemy_90008::RayToBunker(Vec3 from, Vec3& hit) const {
  // The ray points straight down, but its length is the slanted distance to the bunker plus its
  // largest body size. From 3 units aside and 4 above, that is 5 plus the body size, enough to
  // reach past the height difference.
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return false;
  const float len = Vec3::Distance(from, bunker->GetOffsetPosition()) + bunker->GetMaxBodySize();
  Vec3 normal;
  return map->TryGetBunkerCross(from, {0.0f, -1.0f, 0.0f}, len, hit, normal);
}

void OEnemy_90008::StartChargeEff(float duration) {
  // The effect outlives the given duration by EndMargin: a 2 s cast gives 2.1 s, so the charge
  // does not vanish before the pose ends.
  auto* charge = dynamic_cast<OEff_Boss_90008_Charge*>(
      PlayBossEff(EEffName::Boss_90008_Charge, GetObject()->Position(), Atk90008.EndMargin + duration));
  ChargeEff.Hold(charge);
}

void OEnemy_90008::StartWarnEff() {
  // Rearms the strike for one wave. It comes before the early return, so a strike with no roof
  // below can still fire.
  IsFired = false;
  Vec3 hit;
  if (!RayToBunker(GetObject()->Position(), hit)) return;
  Roof = hit;
  OMap* map = Map();
  OEff* eff = map->Load_Eff(EEffName::Boss_90008_Warn, GetElement(), GetUnitIdx());
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(eff);
  if (warn == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  for (std::size_t i = 0; i < Pack_Mouth.size(); ++i) {
    // The parts are found by name, Pack_Mouth0 to Pack_Mouth6, and stay hidden until PoseMouths
    // reaches their frames.
    Pack_Mouth[i] = warn->GetObject()->Find("Pack_Mouth" + std::to_string(i));
    if (engine::Object* part = Pack_Mouth[i].Get()) part->SetActive(false);
  }
  warn->SetPosition(Roof);
  warn->GetObject()->SetLocalScale(BossScale());
  // The lead plus the flight, 0.4667 + 0.2333 = 0.7 s, makes the mark close as the wave lands.
  warn->SetShrink(Atk90008.WarnLead + Atk90008.WaveTime);
  WarnEff.Hold(warn);
  warn->OnPlay();
}

void OEnemy_90008::StartSpineAnimPlay(SpineAnim ani) {
  // A strike lets the running charge shrink away; any other animation, a new cast included,
  // removes it at once.
  if (OEff_Boss_90008_Charge* charge = ChargeEff.Get()) {
    if (ani == SpineAnim::attack) {
      charge->Shrink(Atk90008.EndMargin);
    } else {
      ChargeEff.Remove();
    }
  }
  // A warning with a wave waiting or flying stays, so a change of animation after the event does
  // not strip the mark from a blow still to come.
  if (!IsWaveWait && !AtkEff) WarnEff.Remove();
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  if (ani == SpineAnim::attack_idle) {
    float scale = 1.0f;
    if (valid) {
      // Fits the casting pose to the casting time: a 3 s pose with a 2 s cast plays at 1.5. The
      // 0.01 floor avoids dividing by zero.
      const float len = spine->GetAnimationLength(AnimName(ani));
      if (len > 0.0f) scale = len / std::max(CastingTime, 0.01f);
    }
    SetSpineTimeScale(scale);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    if (IsIntroAim) StartChargeEff(CastingTime);
    return;
  }
  SetSpineTimeScale(1.0f);
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
  if (ani != SpineAnim::attack || !IsIntroAim) return;
  // No blend from the casting pose, so the strike shows its own pose from its first frame.
  if (auto cur = Current()) cur->mixDuration = 0.0f;
  StartWarnEff();
}

void OEnemy_90008::StartActiveAtk() {
  PlayAtkSound();  // on every attack event
  // IsFired lets one event per strike through; StartWarnEff clears it. The event is also ignored
  // before the entrance has ended or outside the attack state.
  if (IsFired || !IsIntroAim || !IsPlay || IsDie() || State != EState::Atk) return;
  IsFired = true;
  BattleObjBase* bunker = LiveBunker();
  // Power below the smallest normal float counts as none. IsFired is already set, so later events
  // of this strike launch nothing either.
  if (bunker == nullptr || GetPower() < static_cast<double>(std::numeric_limits<float>::min())) return;
  // Releases the previous bunker's callback before its id is overwritten.
  DropTarget();
  Target = bunker;
  TargetEndId = bunker->SetEndCB([this](BattleObjBase* obj) {
    if (Target.Get() != obj) return;
    // Target and id are cleared before the effects go, so a DropTarget run by the wave's ending
    // finds nothing to unregister while the bunker's callback is still running.
    Target.Reset();
    TargetEndId = 0;
    IsWaveWait = false;
    AtkEff.Remove();
    WarnEff.Remove();
  });
  // The damage is clamped as a 64-bit value before narrowing, so a huge result becomes the int
  // maximum instead of wrapping.
  WaveDamage = static_cast<int>(std::clamp<int64_t>(GetDamage_Main(this, bunker), 0, std::numeric_limits<int>::max()));
  IsWaveWait = true;
  auto cur = Current();
  // Time left until the planned landing 0.7 s into the strike: an event at 0.4667 s leaves 0.2333
  // s. A late event can make this negative; StartWave applies the floor.
  WaveRemaining = Atk90008.WarnLead + Atk90008.WaveTime - (cur ? cur->TrackTime() : 0.0f);
}

void OEnemy_90008::DropTarget() {
  if (BattleObjBase* b = Target.Get(); b != nullptr && TargetEndId != 0) b->RemoveEndCB(TargetEndId);
  Target.Reset();
  TargetEndId = 0;
}

void OEnemy_90008::StartWave(float dt) {
  IsWaveWait = false;
  // The mouth is read again here because the pose has moved on since the event.
  Mouth = AtkPoint();
  BattleObjBase* bunker = Target.Get();
  Vec3 hit;
  OMap* map = Map();
  if (!IsPlayingBunker(bunker) || map == nullptr || !RayToBunker(Mouth, hit)) {
    DropTarget();
    WarnEff.Remove();
    return;
  }
  Roof = {hit.x, hit.y, Mouth.z};
  // Takes off the frame spent waiting, so the landing keeps its planned time: 0.2333 s less a
  // 0.0167 s frame leaves 0.2167 s.
  const float remaining = std::max(WaveRemaining - dt, 0.01f);
  if (OEff_Boss_90001_Warn* warn = WarnEff.Get()) {
    warn->SetPosition(Roof);
    warn->SetTime(remaining + Atk90008.EndMargin);
  }
  OEff* eff = map->Load_Eff(EEffName::Boss_90008_Atk, GetElement(), GetUnitIdx());
  auto* wave = dynamic_cast<OEff_Boss_90008_Wave*>(eff);
  if (wave == nullptr) {
    if (eff != nullptr) eff->Remove();
    DropTarget();
    WarnEff.Remove();
    return;
  }
  // The wave may outlast the boss, so its callback holds a checked reference; with the boss gone
  // it just reports the move as finished.
  engine::Ref<OEnemy_90008> self(this);
  wave->SetMoveType_Pos(Roof, [self](OEff_Move* m) {
    OEnemy_90008* boss = self.Get();
    return boss == nullptr || boss->WaveArrived(m);
  });
  wave->SetWave(BaseAtkPos.Get(), Mouth, Roof, Atk90008.WaveTime, remaining);
  // If the wave ends without landing, the bunker's callback is released here.
  AtkEff.Hold(wave, [this](OEff_Boss_90008_Wave*) { DropTarget(); });
  wave->OnPlay();
}

bool OEnemy_90008::WaveArrived(OEff_Move* m) {
  OEff_Boss_90008_Wave* wave = AtkEff.Get();
  BattleObjBase* bunker = Target.Get();
  if (wave == nullptr || m != wave || !IsPlayingBunker(bunker) || !IsPlay || IsDie())
    return true;  // it ends without a blow
  wave->SetPosition(Roof);
  // Target and slot are released before the blow, so a bunker that dies from it does not call back
  // into this attack. The local pointer still serves for OnDamage.
  DropTarget();
  AtkEff.Detach();
  wave->Move_EndCB = nullptr;
  WarnEff.Remove();
  const AtkData90008& a = Atk90008;
  OEff* burst = PlayBossEff(EEffName::Boss_90008_Hit, Roof, a.HitLife, a.BurstSize);
  OEff* ring = PlayBossEff(EEffName::Boss_90008_Roar, Roof, a.RingLife, a.RingSize);
  ShockRing(burst, ring);
  Shake(AtkCnt == 0 ? a.HitShake.x : a.HitShake.y, a.HitShakeTime);
  ++AtkCnt;
  bunker->OnDamage(this, wave, 0, static_cast<float>(WaveDamage), false, true);
  return true;
}

// Lends the burst's shock material to the ring's three parts and gives it back when the ring ends.
// If the shock or its material is missing, the ring keeps its own look.
void OEnemy_90008::ShockRing(OEff* burst, OEff* ring) {
  ShockRingEff = ring;
  if (burst == nullptr || ring == nullptr) return;
  engine::Object* shock = burst->GetObject()->Find("Shock");
  auto* shockFx = shock != nullptr ? shock->GetComponent<engine::render::ParticleSystemComponent>() : nullptr;
  if (shockFx == nullptr || !shockFx->SharedMaterial()) return;
  for (const char* name : {"Roar0", "Roar1", "Roar2"}) {
    engine::Object* part = ring->GetObject()->Find(name);
    auto* fx = part != nullptr ? part->GetComponent<engine::render::ParticleSystemComponent>() : nullptr;
    if (fx == nullptr) continue;
    fx->SwapMaterial(shockFx->SharedMaterial());
    engine::Ref<engine::render::ParticleSystemComponent> keep(fx);
    ring->SetEndCB([keep](BattleObjBase*) {
      if (auto* f = keep.Get()) f->RestoreMaterial();
    });
  }
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90008::PoseMouths(float t) {
  OEff_Boss_90001_Warn* warn = WarnEff.Get();
  if (warn == nullptr) return;
  // Time is counted in thirtieths of a second. The mouths show from frame 10 up to 16, about 0.333
  // to 0.533 s, with a small tolerance for rounding. Over that span d falls by 12 a frame, from
  // 128 to 68 at frame 15.
  const float f = t * 30.0f;
  const float d = 128.0f - 12.0f * (f - 10.0f);
  const bool shown = 9.999f <= f && f < 15.999f;
  const float sx = GetObject()->LossyScale().x;
  const float g = d * sx / 257.6842f;
  // Divides out the warning's world scale, so the parts keep the boss's size.
  const float size = std::fabs(sx) / std::max(std::fabs(warn->GetObject()->LossyScale().x), 0.001f);
  const Vec3 at = AtkPoint();
  for (std::size_t i = 0; i < Pack_Mouth.size(); ++i) {
    engine::Object* part = Pack_Mouth[i].Get();
    if (part == nullptr) continue;
    part->SetActive(shown);
    if (!shown) continue;
    // Parts 1 to 6 sit 60 degrees apart on a flattened ring that turns 0.26 radians a frame and
    // tightens with d. Part 0 stays at the mouth and shrinks instead, to 68/128 or 0.53 at frame
    // 15.
    const float a = f * 0.26f + (static_cast<float>(i) - 1.0f) * std::numbers::pi_v<float> / 3.0f;
    part->SetPosition(i == 0 ? at : at + Vec3{std::cos(a) * 0.65f * g, std::sin(a) * 0.46f * g, 0.0f});
    const float m = i == 0 ? d / 128.0f : 1.0f;
    part->SetLocalScale({m * size, m * size, m * size});
  }
}

void OEnemy_90008::Proc(float dt, float runtime) {
  // Both flags are read before the base step. An event raised inside that step leaves waveDue
  // false, so its wave starts in the next frame; wasAim likewise shows the one frame in which the
  // entrance ends.
  const bool waveDue = IsWaveWait;
  const bool wasAim = IsIntroAim;
  OEnemy_BossIntro::Proc(dt, runtime);  // the step, then the roar's burst a frame after its event
  if (!IsPlay || IsDie()) return;
  if (!wasAim && IsIntroAim) StartIntroSummon();  // the entrance ended in this frame's step
  ProcIntroSummon(dt);
  if (!IsPlay) return;
  if (waveDue && IsWaveWait) StartWave(dt);
  auto cur = Current();
  if (!IsIntroAim || !cur) return;
  const std::string& anim = cur->Animation().name;
  const float t = cur->TrackTime();
  const bool attack = anim == AnimName(SpineAnim::attack);
  if (attack) PoseMouths(t);
  const float len = cur->Animation().duration;
  // From SplitStart on, the charge is posed by how far the strike has run: with a length of 1.2 s
  // and a start of 0.8 s, t = 1.0 gives 0.5. A charge already gone is started again for the rest
  // of the strike.
  if (attack && (t >= SplitStart || E::Approx(t, SplitStart)) && t < len) {
    if (!ChargeEff) StartChargeEff(len - t);
    if (OEff_Boss_90008_Charge* charge = ChargeEff.Get())
      charge->SetSplitPose(GetObject()->Position(), E::Approx(len, SplitStart) ? 0.0f : std::clamp((t - SplitStart) / (len - SplitStart), 0.0f, 1.0f));
    return;
  }
  if (OEff_Boss_90008_Charge* charge = ChargeEff.Get(); charge != nullptr && anim == AnimName(SpineAnim::attack_idle)) {
    const Vec3 left = LeftEyePos.Get() != nullptr ? LeftEyePos->Position() : GetObject()->Position();
    const Vec3 right = RightEyePos.Get() != nullptr ? RightEyePos->Position() : GetObject()->Position();
    charge->SetPose(GetObject()->Position(), t, len, left, right);
  }
}

void OEnemy_90008::Remove() {
  DropTarget();
  IsWaveWait = false;
  IsRoarPending = false;
  if (OEff_Boss_90008_Wave* wave = AtkEff.Get()) {
    // The slot lets go first, then the wave gets a move without the arrival callback, so removing
    // it cannot deal the blow. The fall below is treated alike and cannot flash.
    AtkEff.Detach();
    wave->SetMoveType_Pos(Roof);
    wave->Remove();
  }
  WarnEff.Remove();
  ChargeEff.Remove();
  if (OEff_Move* fall = FallEff.Get()) {
    FallEff.Detach();
    fall->SetMoveType_Pos(Stand);
    fall->Remove();
  }
  SummonGroup = SummonLeft = 0;
  OEnemy_BossIntro::Remove();
}
