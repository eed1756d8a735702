/*
 * Drives a boss through a timed entrance, a repeated casting attack and waves of summoned enemies,
 * on top of the flow in OEnemy_BossIntro. StartIdleProc moves the entrance along by intro time,
 * and the roar burst creates the orb that the later attacks use. An attack starts in StateStart,
 * grows the orb in Atk, marks the bunker when the attack animation starts and deals its damage in
 * StartActiveAtk. StartSpineAnimPlay is the switch point: each animation change first drops the
 * previous target, warning and ring. HP lines only add to a counter, which Proc works off at a
 * steady pace.
 */
#include "battle/enemies/bosses/o_enemy_90002.h"

#include <algorithm>

#include "battle/effects/boss_easing.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"

using engine::Vec3;
namespace E = boss_easing;

namespace {
OEnemy_BossIntro::IntroKind Kind90002() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90002_Bolt;
  k.DeferRoar = true;
  return k;
}
}  // namespace

// Absent keys keep the value already in out, so a partial object overrides just the timings it
// names.
bool OEnemy_90002::IntroData90002::FromJson(const nlohmann::json& j, IntroData90002& out, std::string& error) {
  if (!j.is_object()) {
    error = "Intro90002 must be an object";
    return false;
  }
  // Work goes into a copy, and out is assigned only after every key has been read. A value of the
  // wrong type throws partway through the loop and leaves out as it was.
  IntroData90002 d = out;
  try {
    for (auto& [key, field] : std::initializer_list<std::pair<const char*, float*>>{
             {"SignShake", &d.SignShake},     {"SignTime", &d.SignTime},         {"BoltStart", &d.BoltStart},
             {"BoltLife", &d.BoltLife},       {"BoltShake", &d.BoltShake},       {"BoltShakeTime", &d.BoltShakeTime},
             {"DescendStart", &d.DescendStart}, {"Arrive", &d.Arrive},           {"BandLead", &d.BandLead},
             {"ArriveShake", &d.ArriveShake}, {"ArriveShakeTime", &d.ArriveShakeTime}, {"ArriveLife", &d.ArriveLife},
             {"RoarAfter", &d.RoarAfter},     {"CastLife", &d.CastLife},         {"GroundLife", &d.GroundLife},
             {"GroundSize", &d.GroundSize},   {"FlashLife", &d.FlashLife},       {"CastShake", &d.CastShake},
             {"CastShakeTime", &d.CastShakeTime}, {"RoarFire", &d.RoarFire},     {"LandMix", &d.LandMix},
             {"RoarMix", &d.RoarMix},         {"Timeout", &d.Timeout},           {"StandDrop", &d.StandDrop},
             {"SizeMul", &d.SizeMul}}) {
      *field = j.value(key, *field);
    }
  } catch (const nlohmann::json::exception& e) {
    error = std::string("Intro90002: ") + e.what();
    return false;
  }
  out = d;
  return true;
}

nlohmann::json OEnemy_90002::IntroData90002::ToJson() const {
  return {{"SignShake", SignShake}, {"SignTime", SignTime}, {"BoltStart", BoltStart}, {"BoltLife", BoltLife},
          {"DescendStart", DescendStart}, {"Arrive", Arrive}, {"BandLead", BandLead}, {"RoarAfter", RoarAfter},
          {"Timeout", Timeout}, {"StandDrop", StandDrop}, {"SizeMul", SizeMul}};
}

OEnemy_90002::OEnemy_90002() : OEnemy_BossIntro(Kind90002()) {}

Vec3 OEnemy_90002::AtkPoint() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

OEff_Boss_90002_Charge* OEnemy_90002::PlayCharge(EEffName name, Vec3 pos, float life, float size) {
  // An effect of another class still plays, but the caller gets null and so cannot hold it or end
  // it early.
  auto* c = dynamic_cast<OEff_Boss_90002_Charge*>(PlayBossEff(name, pos, life, size));
  if (c != nullptr) c->SetEndTime(life);
  return c;
}

// =============================================================================================
// Play start and entrance
// =============================================================================================

void OEnemy_90002::OnPlay() {
  // These go into the shared Intro settings before the base OnPlay, so that the base starts with
  // this boss's numbers.
  Intro.SizeMul = Intro90002.SizeMul;
  Intro.StandDrop = Intro90002.StandDrop;
  Intro.SignShake = {Intro90002.SignShake, Intro90002.SignTime};
  OEnemy_BossIntro::OnPlay();
  AtkCnt = 0;
  SummonLeft = 0;
  SummonWait = 0.0f;
  IsAttackFired = false;
  // Detach only lets go of what a slot held in an earlier run; unlike Remove, it does not end the
  // effect.
  IntroCircleEff.Detach();
  IntroTrailEff.Detach();
  AtkEff.Detach();
  ChargeEff.Detach();
  ChargeHandEff.Detach();
  WarnEff.Detach();
  TalismanRing.Detach();
  Target.Reset();
  TargetEndId = 0;
}

// Each step is a separate test against the intro clock with its own one-shot flag, so one long
// frame can pass several steps. A jump from 0.3 to 1.6 seconds plays the bolt and the arrival in
// the same call and skips the descent.
void OEnemy_90002::StartIdleProc(float /*dt*/) {
  const IntroData90002& in = Intro90002;
  const float t = GetIntroTime();
  const float a = in.Arrive + in.RoarAfter;
  if (!IsIntroFall && t >= in.BoltStart) {
    IsIntroFall = true;
    PlayBossEff(EEffName::Boss_90002_Bolt, Stand, in.BoltLife);
    // The circle lasts until RoarFire seconds into the roar. With the defaults the roar starts at
    // 1.55 + 0.4 = 1.95, so a circle started at 0.35 lives 1.95 + 0.5 - 0.35 = 2.1 seconds. If
    // that moment has already passed, no circle is made.
    if (a + in.RoarFire - t > 0.0f) IntroCircleEff.Hold(PlayBossEff(EEffName::Boss_90002_Circle, Stand, a + in.RoarFire - t));
    Shake(in.BoltShake, in.BoltShakeTime);
  }
  if (!IsIntroArrive && in.DescendStart <= t && t < in.Arrive) {
    if (SpineAnimState != SpineAnim::move) {
      StartSpineAnimPlay(SpineAnim::move);
      IntroTrailEff.Hold(PlayBossEff(EEffName::Boss_90002_Trail, GetObject()->Position(), in.Arrive - t));
    }
    const float p = E::Ramp(in.DescendStart, in.Arrive, t);
    // Squaring the share makes the descent start slowly and speed up: at 1.375, halfway between
    // 1.2 and 1.55, the boss has covered only a quarter of the height.
    GetObject()->SetPosition({Stand.x, IntroStartY() + std::min(1.0f, p * p) * (Stand.y - IntroStartY()), 0.0f});
    if (OEff* trail = IntroTrailEff.Get()) trail->SetPosition(GetObject()->Position());
  }
  if (!IsIntroArrive && t >= in.Arrive) {
    IsIntroArrive = true;
    IntroTrailEff.Remove();
    // The descent stops at the last frame before Arrive, so the exact standing place is set here.
    GetObject()->SetPosition(Stand);
    if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
      if (auto entry = spine->SetAnimation(0, "idle", true)) entry->mixDuration = in.LandMix;
    }
    // The idle track was set straight on the spine to get its own blend time, bypassing
    // StartSpineAnimPlay, so the state is recorded by hand.
    SpineAnimState = SpineAnim::idle;
    PlayBossEff(EEffName::Boss_90002_Arrive, Stand, in.ArriveLife);
    Shake(in.ArriveShake, in.ArriveShakeTime);
    SetShadow(true);
  }
  if (!IsIntroRoar && IsIntroArrive && t >= a) {
    IsIntroRoar = true;
    if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
      if (auto entry = spine->SetAnimation(0, ROAR_ANIM, false)) entry->mixDuration = in.RoarMix;
    }
  }
  // The entrance ends by time, not by the roar event, so an animation without that event cannot
  // hold the boss here. A roar of 1 second ends at 1.95 + 1 + 0.1 = 3.05; without a valid spine
  // the length counts as 0.
  if (IsIntroRoar) {
    auto* spine = Spine.Get();
    const float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(ROAR_ANIM) : 0.0f;
    if (t >= a + len + in.Timeout) {
      IntroCircleEff.Remove();
      IntroEnd();
    }
  }
}

void OEnemy_90002::IntroSpineEvent(engine::anim::TrackEntry& /*entry*/, const engine::anim::Event& e) {
  // The event only raises a flag; the burst itself is left to FireRoar. Events outside the roar,
  // after the burst or once the boss can be aimed at are ignored.
  if (e.Name() == ROAR_EVENT && IsIntroRoar && !IsRoarFired && !IsIntroAim) IsRoarPending = true;
}

void OEnemy_90002::FireRoar() {
  const IntroData90002& in = Intro90002;
  IsRoarPending = false;
  // The pending flag is cleared before this test, so a repeated call leaves nothing waiting and
  // plays no second burst.
  if (IsRoarFired) return;
  IsRoarFired = true;
  IntroCircleEff.Remove();
  StartAtkEff();
  PlayBossEff(EEffName::Boss_90002_Cast, AtkPoint(), in.CastLife);
  PlayCharge(EEffName::Boss_90002_Circle, Stand, in.GroundLife, in.GroundSize);
  if (auto* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine())) {
    const Vec3 c = cam->GetObject()->Position();
    // The flash is centred on the camera rather than the boss, and its scale is set to one in
    // place of the scale it was played with.
    if (OEff* flash = PlayBossEff(EEffName::Boss_90002_CastFlash, {c.x, c.y, 0.0f}, in.FlashLife))
      flash->GetObject()->SetLocalScale(Vec3::One());
  }
  Shake(in.CastShake, in.CastShakeTime);
}

// =============================================================================================
// The orb and the attack cycle
// =============================================================================================

void OEnemy_90002::StartAtkEff() {
  // An orb already held is kept, which lets the roar, the attack start and the return to other
  // animations all call this freely. The early return also leaves its current scale alone, so
  // callers that need the resting size must set it themselves.
  if (AtkEff) return;
  OMap* map = Map();
  engine::Object* hand = BaseAtkPos.Get();
  if (map == nullptr || hand == nullptr) return;
  auto* orb = dynamic_cast<OEff_Move*>(map->Load_Eff(EEffName::Boss_90002_Atk, GetElement(), GetUnitIdx()));
  if (orb == nullptr) return;
  orb->GetObject()->SetParent(hand, false);
  orb->GetObject()->SetLocalPosition({});
  orb->GetObject()->SetLocalRotation(0.0f);
  const float k = Atk90002.OrbSize;
  orb->GetObject()->SetLocalScale({k, k, k});
  // The palm part starts hidden at zero scale; Proc shows it during part of the attack animation.
  if (engine::Object* palm = orb->GetObject()->Find("Pack_Hand")) palm->SetLocalScale({0.0f, 0.0f, 0.0f});
  AtkEff.Hold(orb);
  orb->OnPlay();
}

void OEnemy_90002::StartChargeEff() {
  // The tail keeps both charge effects alive slightly past the cast, so they do not end just
  // before the attack animation takes over.
  const float life = CastingTime + Atk90002.ChargeTail;
  ChargeEff.Remove();
  ChargeHandEff.Remove();
  ChargeEff.Hold(PlayCharge(EEffName::Boss_90002_Charge, GetObject()->Position(), life));
  ChargeHandEff.Hold(PlayCharge(EEffName::Boss_90002_ChargeHand, AtkPoint(), life));
}

void OEnemy_90002::StateStart(EState state) {
  // The timer and effects are set up before the base enters the state. The orb may be missing
  // here, since a strike removes it, so it is requested again.
  if (state == EState::Atk) {
    CheckCastingTime.Init(CastingTime);
    StartAtkEff();
    StartChargeEff();
  }
  OEnemy_BossIntro::StateStart(state);
}

void OEnemy_90002::EndAttack() {
  // The end callback captures this boss, so it is taken off the bunker before the reference is
  // dropped. An id of 0 means that no callback is registered.
  if (BattleObjBase* t = Target.Get(); t != nullptr && TargetEndId != 0) t->RemoveEndCB(TargetEndId);
  Target.Reset();
  TargetEndId = 0;
  WarnEff.Remove();
  TalismanRing.Remove();
}

void OEnemy_90002::StartWarnEff() {
  BattleObjBase* bunker = LiveBunker();
  OMap* map = Map();
  if (bunker == nullptr || map == nullptr) return;
  Target = bunker;
  // If the marked bunker ends before the strike, this clears the target and the warning, and
  // StartActiveAtk then finds nothing to hit. The id is overwritten here, so EndAttack must have
  // run first, as it does at the top of StartSpineAnimPlay.
  TargetEndId = bunker->SetEndCB([this](BattleObjBase* obj) {
    if (Target.Get() != obj) return;
    Target.Reset();
    TargetEndId = 0;
    WarnEff.Remove();
  });
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(map->Load_Eff(EEffName::Boss_90002_Warn, GetElement(), GetUnitIdx()));
  if (warn == nullptr) return;
  warn->SetPosition(bunker->GetOffsetPosition());
  warn->GetObject()->SetLocalScale(BossScale());
  warn->SetShrink(Atk90002.WarnTime);
  WarnEff.Hold(warn);
  warn->OnPlay();
}

void OEnemy_90002::StartSpineAnimPlay(SpineAnim ani) {
  EndAttack();
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  if (ani == SpineAnim::attack_idle && valid) {
    const float len = spine->GetAnimationLength(AnimName(ani));
    // The casting animation is stretched to fill the casting time: a 1 second animation over a 2
    // second cast runs at 0.5. The floor of 0.01 avoids a division by zero.
    spine->SetTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
  } else if (ani == SpineAnim::attack) {
    SetSpineTimeScale(1.0f);
  } else {
    ChargeEff.Remove();
    ChargeHandEff.Remove();
    if (IsIntroAim && !IsDie()) {
      StartAtkEff();
      const float k = Atk90002.OrbSize;
      // A kept orb may still be grown from a cast or shrunk by a flinch, so its resting size is
      // restored.
      if (OEff_Move* orb = AtkEff.Get()) orb->GetObject()->SetLocalScale({k, k, k});
    }
    SetSpineTimeScale(1.0f);
  }
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
  if (ani == SpineAnim::attack && State == EState::Atk) {
    // Opens the way for one strike per attack animation. This part follows the base call because
    // Current() must already be the attack entry when its blend is set to zero.
    IsAttackFired = false;
    if (auto cur = Current()) cur->mixDuration = 0.0f;
    StartWarnEff();
    OMap* map = Map();
    if (engine::Object* at = TalismanPos.Get(); at != nullptr && map != nullptr && valid) {
      auto* ring = dynamic_cast<OEff_Boss_90002_TalismanRing*>(
          PlayBossEff(EEffName::Boss_90002_TalismanRing, at->Position(), spine->GetAnimationLength(AnimName(ani))));
      TalismanRing.Hold(ring);
    }
  }
}

void OEnemy_90002::Atk(float deltatime) {
  OEnemy_BossIntro::Atk(deltatime);
  if (!CheckCastingTime.IsPlay()) return;
  CheckCastingTime.Update(-deltatime);
  OEff_Move* orb = AtkEff.Get();
  if (orb == nullptr) return;
  const AtkData90002& k = Atk90002;
  // Growth is measured in animation frames, not as a share of the cast. With the defaults the orb
  // goes from 1 to 1.5 times its resting size by frame 38 and to 2 times by frame 74, so at 30
  // frames a second a cast shorter than about 2.47 seconds strikes before full size.
  const float f = CheckCastingTime.GetAmount() * CastingTime * k.Fps;
  const float m = (k.OrbMax + 1.0f) / 2.0f;
  float grow = 0.0f;
  if (f <= k.GrowFrames.x) {
    grow = 1.0f + (m - 1.0f) * E::Smooth(f / std::max(k.GrowFrames.x, 1.0f));
  } else {
    grow = m + (k.OrbMax - m) * E::Smooth(E::Ramp(k.GrowFrames.x, k.GrowFrames.y, f));
  }
  const float s = grow * k.OrbSize;
  orb->GetObject()->SetLocalScale({s, s, s});
}

void OEnemy_90002::StartActiveAtk() {
  // The flag lets one strike through per attack animation; the other tests drop events that arrive
  // when the boss is no longer in that attack.
  if (IsAttackFired || !IsPlay || !IsIntroAim || IsDie() || State != EState::Atk || SpineAnimState != SpineAnim::attack) return;
  IsAttackFired = true;
  PlayAtkSound();
  WarnEff.Remove();
  // The orb is spent even if the target is gone or the power is zero; the next return to another
  // animation creates a new one.
  AtkEff.Remove();
  BattleObjBase* bunker = Target.Get();
  if (bunker == nullptr || !bunker->IsPlay || bunker->IsDie() || GetPower() <= 0.0) return;
  OEff* hit = PlayBossEff(EEffName::Boss_90002_Hit, bunker->GetOffsetPosition(), Atk90002.HitLife);
  // Only hits that land are counted, and the count rises after the shake is chosen, so the first
  // hit gets 21 and later ones 16.
  Shake(AtkCnt == 0 ? Atk90002.HitShake.x : Atk90002.HitShake.y, Atk90002.HitShakeTime);
  ++AtkCnt;
  bunker->OnDamage(this, hit, 0, static_cast<float>(GetDamage_Main(this, bunker)), false, true);
}

// =============================================================================================
// Summons on HP lines
// =============================================================================================

void OEnemy_90002::OnHPLine(float /*line*/) {
  // With no run under way the wait is cleared, so the first enemy comes on the next step. A line
  // crossed during a run only adds to it: 3 left becomes 13 at the same pace.
  if (SummonLeft <= 0) SummonWait = 0.0f;
  if (Summon90002.Cnt >= 0) SummonLeft += Summon90002.Cnt;
}

void OEnemy_90002::ProcSummon(float dt) {
  if (SummonLeft <= 0 || IsDie()) return;
  SummonWait -= dt;
  if (SummonWait > 0.0f) return;
  --SummonLeft;
  // Adding to the wait instead of setting it carries the overshoot over, so the pace does not
  // drift. Ten enemies over 10 seconds come 1 second apart, and a wait of -0.02 becomes 0.98. At
  // most one enemy comes per call.
  SummonWait += Summon90002.Cnt < 2 ? Summon90002.CallTime : Summon90002.CallTime / static_cast<float>(Summon90002.Cnt);
  const TEnemyInfoData* kind = GetStageTEnemy(Summon90002.Pos);
  if (kind == nullptr) {
    // Without a matching stage entry the whole run is dropped rather than tried again each frame.
    SummonLeft = 0;
    return;
  }
  Summon_Enemy(kind);
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90002::Proc(float dt, float runtime) {
  OEnemy_BossIntro::Proc(dt, runtime);  // the step, then the burst one frame after the roar event
  if (!IsPlay || IsDie()) return;
  ProcSummon(dt);
  // Checked again because the summon step may have changed whether the boss is in play.
  if (!IsPlay) return;
  if (OEff* hand = ChargeHandEff.Get()) hand->SetPosition(AtkPoint());
  auto cur = Current();
  const std::string anim = cur ? cur->Animation().name : std::string();
  if (OEff_Move* orb = AtkEff.Get()) {
    if (engine::Object* palm = orb->GetObject()->Find("Pack_Hand")) {
      float c = 0.0f;
      const float f = cur ? cur->TrackTime() * Atk90002.Fps : 0.0f;
      if (anim == "attack" && f >= 20.0f && f < 34.0f) {
        // The palm appears at frame 20 at about 0.58 of its size, reaches full size at frame 32
        // and is hidden again from frame 34.
        const float s = E::Smooth(E::Clamp01((f - 20.0f) / 12.0f));
        c = s + (1.0f - s) * 0.5824176f;
      }
      // The palm is a child of the orb, so dividing by the orb's scale keeps its size independent
      // of the orb's growth: for c = 1 an orb at 0.5 needs a local scale of 2.
      const float k = c / std::max(orb->GetObject()->LocalScale().x, 0.001f);
      palm->SetLocalScale({k, k, k});
    }
    if (State == EState::Hit && anim == "damaged" && cur) {
      const AtkData90002& a = Atk90002;
      const float f = cur->TrackTime() * a.Fps;
      float k = 0.0f;
      // During a flinch the orb shrinks to a quarter of its resting size over 3 frames, 0.5 to
      // 0.125, and recovers by frame 16.
      if (f < a.DimFrames.x) {
        const float s = E::Smooth(E::Clamp01(f / a.DimFrames.x));
        k = 1.0f - s + s * a.Dim;
      } else {
        const float s = E::Smooth(E::Ramp(a.DimFrames.x, a.DimFrames.y, f));
        k = s + a.Dim * (1.0f - s);
      }
      const float sc = k * a.OrbSize;
      orb->GetObject()->SetLocalScale({sc, sc, sc});
    }
  }
  // The name can equal "attack" only when there is a current entry, so reading cur inside needs no
  // further test.
  if (auto* ring = TalismanRing.Get(); ring != nullptr && anim == "attack") {
    if (engine::Object* at = TalismanPos.Get()) ring->SetPosition(at->Position());
    ring->SetAttackTime(cur->TrackTime());
  }
}

void OEnemy_90002::Remove() {
  IsIntroRoar = false;
  IsRoarPending = false;
  // The bunker callback and the held effects are let go before the base removal, so none of them
  // outlives the boss's own cleanup.
  EndAttack();
  AtkEff.Remove();
  ChargeEff.Remove();
  ChargeHandEff.Remove();
  IntroCircleEff.Remove();
  IntroTrailEff.Remove();
  SummonLeft = 0;
  OEnemy_BossIntro::Remove();
}
