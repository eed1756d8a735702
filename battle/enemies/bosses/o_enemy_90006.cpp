/*
 * Runs a boss that winds up with a steaming basket, marks the bunker's edge with a shrinking
 * warning and then throws a dumpling at it. StartSpineAnimPlay sets up each animation,
 * StartActiveAtk only records the target, and a later Proc launches the throw through StartAtkEff.
 * From there each throw lives in its own Shot record, which owns the target and warning until
 * AtkMoveEnd lands it or EndShot closes it. Beside this, two skeleton hooks overlay a slowed
 * release pose on the strike's slots and undo it before the next animation pass.
 */
#include "battle/enemies/bosses/o_enemy_90006.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/bosses/boss_bunker_point.h"
#include "battle/enemies/bosses/boss_path.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"

using engine::Vec3;

namespace {
// The basket's path during the roar (x, y, t), recorded from the roar animation.
constexpr float kRoarBasket[][3] = {
    {0.309062f, 0.660625f, 0.0f},       {0.308199f, 0.655307f, 0.0333333f}, {0.306038f, 0.642011f, 0.0666667f},
    {0.29831f, 0.607391f, 0.133333f},   {0.210902f, 0.592694f, 0.166667f},  {0.210034f, 0.587255f, 0.2f},
    {0.214378f, 0.616005f, 0.233333f},  {0.223914f, 0.679211f, 0.266667f},  {0.471418f, 1.11801f, 0.3f},
    {0.484336f, 1.1903f, 0.333333f},    {0.480276f, 1.17663f, 0.366667f},   {0.463483f, 1.11672f, 0.433333f},
    {0.459606f, 1.10307f, 0.466667f},   {0.462456f, 1.11111f, 0.5f},        {0.475555f, 1.14673f, 0.566667f},
    {0.478748f, 1.15492f, 0.6f},        {0.476016f, 1.14868f, 0.633333f},   {0.453705f, 1.09666f, 0.733333f},
    {0.451474f, 1.07941f, 0.8f},        {0.452347f, 1.06446f, 0.833333f},   {0.45386f, 1.01722f, 0.9f},
    {0.453471f, 0.976713f, 0.966667f},  {0.451132f, 0.899793f, 1.06667f},   {0.446923f, 0.874195f, 1.1f},
    {0.305411f, 0.639721f, 1.13333f},   {0.305429f, 0.638047f, 1.2f},       {0.309062f, 0.660625f, 1.46667f},
};
// The basket's path during the cast (x, y, t), recorded from the casting animation.
constexpr float kCastBasket[][3] = {
    {0.309062f, 0.660625f, 0.0f},      {0.297153f, 0.645912f, 0.5f},      {0.299748f, 0.61851f, 0.666667f},
    {0.301457f, 0.625402f, 0.733333f}, {0.303916f, 0.663363f, 0.866667f}, {0.313333f, 0.663565f, 1.03333f},
    {0.316324f, 0.681331f, 1.16667f},  {0.315627f, 0.676512f, 1.23333f},  {0.313983f, 0.653669f, 1.33333f},
    {0.312637f, 0.644568f, 1.4f},      {0.311214f, 0.647248f, 1.46667f},  {0.306553f, 0.681761f, 1.8f},
    {0.306176f, 0.688306f, 1.93333f},  {0.305769f, 0.681263f, 2.03333f},  {0.305399f, 0.658773f, 2.2f},
    {0.305646f, 0.654303f, 2.33333f},  {0.314529f, 0.68085f, 2.66667f},   {0.321694f, 0.720108f, 2.83333f},
    {0.336504f, 0.733748f, 2.93333f},  {0.338387f, 0.728444f, 2.96667f},  {0.335858f, 0.671614f, 3.1f},
    {0.335055f, 0.663602f, 3.13333f},  {0.334525f, 0.659889f, 3.26667f},  {0.336528f, 0.66501f, 3.3f},
    {0.349671f, 0.6877f, 3.36667f},    {0.392339f, 0.760541f, 3.5f},      {0.402258f, 0.777663f, 3.56667f},
    {0.421825f, 0.779251f, 3.73333f},  {0.427757f, 0.791147f, 3.83333f},  {0.446539f, 0.800226f, 3.93333f},
    {0.457852f, 0.799772f, 4.0f},      {0.463414f, 0.79605f, 4.13333f},   {0.462338f, 0.791749f, 4.36667f},
    {0.469685f, 0.821391f, 5.0f},
};

// The array is taken by reference so that N, the number of keys, is deduced from the table; rows
// can be added or dropped without keeping a count in step.
template <std::size_t N>
std::vector<Vec3> Keys(const float (&k)[N][3]) {
  std::vector<Vec3> out;
  out.reserve(N);
  for (const auto& key : k) out.push_back({key[0], key[1], key[2]});
  return out;
}

// Gathers the effects and switches the shared entrance works from. It is a free function because
// the base class needs the finished value before this class's own constructor body runs.
OEnemy_BossIntro::IntroKind Kind90006() {
  OEnemy_BossIntro::IntroKind k;
  k.Fall = EEffName::Boss_90006_Fall;
  k.Roar = EEffName::Boss_90006_Roar;
  k.RoarGround = EEffName::Boss_90006_RoarGround;
  k.RoarFlash = EEffName::Boss_90006_RoarFlash;
  k.FallSnaps = false;
  k.RemoveFallOnArrive = true;
  k.DeferRoar = false;  // the roar bursts at its event
  return k;
}

// Frames per second used to turn track times into the frame numbers of the release pose, so 0.5 s
// is frame 15.
constexpr float kFrames = 30.0f;
constexpr float kPi = 3.14159265f;
}  // namespace

// The cast path starts as a copy of the recorded table in a vector, so it can be replaced per boss
// without touching the constant.
OEnemy_90006::AtkData90006::AtkData90006() : BasketPath(Keys(kCastBasket)) {}

OEnemy_90006::OEnemy_90006() : OEnemy_BossIntro(Kind90006()), IntroBasketPath(Keys(kRoarBasket)) {
  Intro.FallScale = 0.34f;
  Intro.RoarLife = {1.0f, 0.8f, 0.25f};
  Intro.RoarShake = {8.0f, 0.33f};
}

// Resets the state of an earlier play. The slots are detached, not removed, so this only lets go
// of old effects; taking them off the field is the job of Remove.
void OEnemy_90006::OnPlay() {
  OEnemy_BossIntro::OnPlay();
  IsAtkWait = IsAtkFire = IsWarn = false;
  AtkCnt = 0;
  Shots.clear();
  Hits.clear();
  ChargeEff.Detach();
  WarnEff.Detach();
  RoarEff.Detach();
  Target.Detach();
}

// World point where shots and the charge start: the attack marker if there is one, else the boss's
// own position.
Vec3 OEnemy_90006::AtkPos() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

// Path keys are in the boss's local space, so the sampled point goes through the object's
// transform and follows its position and scale. Fewer than two keys give no segment to sample,
// hence the fallback.
Vec3 OEnemy_90006::BasketPosition(const std::vector<Vec3>& keys, float t) const {
  if (keys.size() < 2) return AtkPos();
  return GetObject()->TransformPoint(boss_path::PointAt(keys, t));
}

// The collider gives the exact edge; without one the bunker counts as a circle. With its centre at
// (0, 0), a body size of 2 and a start at (3, 4), r is 1 and d is 5, so the contact is (0.6, 0.8).
Vec3 OEnemy_90006::BunkerSurface(const BattleObjBase& bunker, Vec3 from) {
  if (auto p = boss_bunker_point::OnCollider(bunker, {from.x, from.y})) return {p->x, p->y, from.z};
  const Vec3 c = bunker.GetOffsetPosition();
  const float r = bunker.GetMaxBodySize() * 0.5f;
  const float dx = from.x - c.x, dy = from.y - c.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A start inside the circle is its own contact point. The second test also keeps a zero distance
  // away from the division below.
  if (d <= r || d <= 0.0f) return from;
  return {c.x + dx / d * r, c.y + dy / d * r, from.z};
}

// Maps the frames played since the strike began to slower source frames, in steps: 15 to 19 shows
// 15 to 16, 19 to 28 shows 16 to 17, 29 to 32 shows 18 to 19, and 32 to 38 shows 19 to 21. For
// example, F = 17 gives 15.5 and F = 35 gives 20.
float OEnemy_90006::ReleaseFrame(float F) {
  // Moves one source frame onward from `to` while f covers `len` frames from `from`; the clamp
  // holds the end value, so 17 stays up from F = 28 until the jump to 18 at 29.
  const auto part = [](float from, float to, float f, float len) { return std::clamp((f - from) / len, 0.0f, 1.0f) + to; };
  if (F < 19.0f) return part(15.0f, 15.0f, F, 4.0f);
  if (F < 29.0f) return part(19.0f, 16.0f, F, 9.0f);
  if (F < 32.0f) return part(29.0f, 18.0f, F, 3.0f);
  return 19.0f + 2.0f * std::clamp((F - 32.0f) / 6.0f, 0.0f, 1.0f);
}

// =============================================================================================
// The roar's basket
// =============================================================================================

Vec3 OEnemy_90006::RoarPosition() const {
  // Outside the roar animation the track time belongs to another clip, so the path is read at its
  // first key instead.
  auto cur = Current();
  return BasketPosition(IntroBasketPath, cur && cur->Animation().name == ROAR_ANIM ? cur->TrackTime() : 0.0f);
}

// Keeps the roar effect in a slot so that Proc can move it along with the basket on each frame of
// the roar.
void OEnemy_90006::OnRoarEff(OEff* roar) { RoarEff.Hold(roar); }

// =============================================================================================
// Cast and strike
// =============================================================================================

void OEnemy_90006::StartSpineAnimPlay(SpineAnim ani) {
  // The steam belongs to one cast only, so it goes whichever animation comes next, a new cast
  // included.
  ChargeEff.Remove();
  auto* spine = Spine.Get();
  const bool valid = spine != nullptr && spine->IsValid();
  if (ani == SpineAnim::attack) {
    SetSpineTimeScale(1.0f);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    // Re-arms StartActiveAtk, which fires once per strike.
    IsAtkFire = false;
    // No blend from the cast: the strike shows its own pose from its first frame.
    if (auto cur = Current()) cur->mixDuration = 0.0f;
    return;  // the cast's warning stays for the throw
  }
  // A throw that is still waiting for its launch takes the warning over in StartAtkEff, so the
  // warning must outlive this change of animation. Otherwise it has lost its purpose.
  if (!IsAtkWait) WarnEff.Remove();
  if (ani == SpineAnim::attack_idle) {
    // Stretches or squeezes the clip to fill the casting time: a 5 s clip with a CastingTime of
    // 2.5 s plays at scale 2. The floor of 0.01 guards the division, and an unknown length leaves
    // the scale at 1.
    const float len = valid ? spine->GetAnimationLength(AnimName(ani)) : 0.0f;
    SetSpineTimeScale(len > 0.0f ? len / std::max(CastingTime, 0.01f) : 1.0f);
    OEnemy_BossIntro::StartSpineAnimPlay(ani);
    // Lets Proc place one warning in this cast.
    IsWarn = false;
    ChargeEff.Hold(dynamic_cast<OEff_Boss_90006_Charge*>(
        PlayBossEff(EEffName::Boss_90006_Charge, AtkPos(), CastingTime + Atk90006.EndMargin)));
    return;
  }
  SetSpineTimeScale(1.0f);
  OEnemy_BossIntro::StartSpineAnimPlay(ani);
}

// Puts the shrinking warning on the bunker's edge as seen from the attack point, or on the
// bunker's offset position when it yields no collider point.
void OEnemy_90006::PlaceWarning() {
  BattleObjBase* bunker = BunkerObj();
  OMap* map = Map();
  if (bunker == nullptr || !bunker->IsPlay || map == nullptr) return;
  // Set before the effect is loaded, so a failed load is not tried again each frame. The return
  // above leaves it false, so a bunker that is absent now is looked for again on the next frame of
  // the cast.
  IsWarn = true;
  OEff* eff = map->Load_Eff(EEffName::Boss_90006_Warn, GetElement(), GetUnitIdx());
  auto* warn = dynamic_cast<OEff_Boss_90001_Warn*>(eff);
  if (warn == nullptr) {
    if (eff != nullptr) eff->Remove();
    return;
  }
  warn->SetShrink(Atk90006.WarnTime);
  const Vec3 at = AtkPos();
  const auto p = boss_bunker_point::OnCollider(*bunker, {at.x, at.y});
  warn->SetPosition(p ? Vec3{p->x, p->y, 0.0f} : bunker->GetOffsetPosition());
  warn->GetObject()->SetLocalScale(BossScale());
  WarnEff.Hold(warn);
  warn->OnPlay();
}

// Answers the strike's event by choosing the target; nothing is launched here. Proc does that, and
// only if the target is still in play by then.
void OEnemy_90006::StartActiveAtk() {
  if (IsAtkFire || !IsIntroAim || !IsPlay || IsDie() || State != EState::Atk) return;
  IsAtkFire = true;
  PlayAtkSound();
  BattleObjBase* bunker = LiveBunker();
  // Written as a negated comparison so that a NaN power is refused as well as zero and negative
  // ones.
  if (bunker == nullptr || !(GetPower() > 0.0)) {
    WarnEff.Remove();
    return;
  }
  // If the bunker ends before the launch, the callback calls the throw off and takes its warning
  // away.
  Target.Hold(bunker, [this](BattleObjBase*) {
    IsAtkWait = false;
    WarnEff.Remove();
  });
  IsAtkWait = true;
}

// Launches the waiting throw. Any failure has to give up both the target and the warning, since no
// shot exists yet to own them.
void OEnemy_90006::StartAtkEff() {
  IsAtkWait = false;
  BattleObjBase* bunker = Target.Get();
  OMap* map = Map();
  OEff* eff = map != nullptr ? map->Load_Eff(EEffName::Boss_90006_Atk, GetElement(), GetUnitIdx()) : nullptr;
  auto* shotEff = dynamic_cast<OEff_Boss_90006_Atk*>(eff);
  if (shotEff == nullptr || bunker == nullptr) {
    if (eff != nullptr) eff->Remove();
    Target.Detach();
    WarnEff.Remove();
    return;
  }
  Prune();
  // Shots is a list because the callbacks below capture a reference to this element, and list
  // elements keep their address while others are added or erased. A vector would leave those
  // references dangling.
  Shot& shot = Shots.emplace_back();
  // The shot takes over the boss's target and warning.
  OEff_Boss_90001_Warn* warn = WarnEff.Get();
  // Both slots are emptied before the shot holds the same objects. The boss is then free to
  // prepare its next attack, and removing its own warning no longer touches the one under this
  // shot.
  WarnEff.Detach();
  Target.Detach();
  shotEff->Aim = bunker;
  shotEff->Warning = warn;
  shot.warn.Hold(warn, [shotEff](OEff_Boss_90001_Warn*) { shotEff->Warning.Reset(); });
  // Losing the bunker in flight removes the shot, whereas the callback on the shot's own effect
  // passes false because that effect is already ending.
  shot.aim.Hold(bunker, [this, &shot](BattleObjBase*) { EndShot(shot, true); });
  shotEff->SetSpeed(std::max(Atk90006.Speed, 0.01f));
  shotEff->SetBaseScale(BossScale().y);
  const Vec3 from = AtkPos();
  shotEff->SetPosition(from);
  AimAt(*shotEff, warn, BunkerSurface(*bunker, from));
  // The effect's callback may run after the boss is gone, so it goes through a checked reference
  // and not a bare `this`.
  engine::Ref<OEnemy_90006> self(this);
  shotEff->SetMoveEndCB([self](OEff* e) {
    if (OEnemy_90006* boss = self.Get()) boss->AtkMoveEnd(dynamic_cast<OEff_Throw*>(e));
  });
  shot.eff.Hold(shotEff, [this, &shot](OEff_Boss_90006_Atk*) { EndShot(shot, false); });
  shotEff->Mouth = from;
  shotEff->OnPlay();
  BeginReleasePose();
}

// Points the shot at a contact and times the warning to outlast the flight by the end margin. At
// speed 15 and distance 3, the flight takes 0.2 s and the warning gets 0.3 s.
void OEnemy_90006::AimAt(OEff_Boss_90006_Atk& shot, OEff_Boss_90001_Warn* warn, Vec3 contact) {
  shot.Contact = contact;
  shot.SetTarget(contact);
  if (warn == nullptr || !warn->IsPlay) return;
  warn->SetPosition(contact);
  warn->SetTime(Atk90006.EndMargin + Vec3::Distance(shot.GetPosition(), contact) / std::max(Atk90006.Speed, 0.01f));
}

// Matches live shots only, so a late notice from an effect whose shot is already closed finds
// nothing. A null effect also gives null.
OEnemy_90006::Shot* OEnemy_90006::FindShot(const OEff* eff) {
  for (Shot& s : Shots)
    if (!s.done && eff != nullptr && s.eff.Get() == eff) return &s;
  return nullptr;
}

// Erases closed shots and finished hits. Call it only where no shot callback is running, since
// those callbacks refer to the elements erased here.
void OEnemy_90006::Prune() {
  Shots.remove_if([](const Shot& s) { return s.done; });
  Hits.remove_if([](const BossEffSlot<OEff>& h) { return h.Get() == nullptr; });
}

std::size_t OEnemy_90006::GetShotCount() const {
  return static_cast<std::size_t>(std::count_if(Shots.begin(), Shots.end(), [](const Shot& s) { return !s.done && s.eff.Get() != nullptr; }));
}

OEff_Boss_90006_Atk* OEnemy_90006::GetShot() const {
  // New shots go to the back of the list, so the search from the end meets the newest first.
  for (auto it = Shots.rbegin(); it != Shots.rend(); ++it)
    if (!it->done && it->eff.Get() != nullptr) return it->eff.Get();
  return nullptr;
}

// Closes a shot once. `remove` says whether the effect must still be taken off the field, or is
// already ending by itself.
void OEnemy_90006::EndShot(Shot& shot, bool remove) {
  if (shot.done) return;
  // Set first, because the removals below can set off callbacks that lead back here; they then
  // return at the check above.
  shot.done = true;  // dropped from the list at the next prune, outside any end notice
  OEff_Boss_90006_Atk* eff = shot.eff.Get();
  shot.eff.Detach();
  shot.aim.Detach();
  shot.warn.Remove();
  if (eff == nullptr) return;
  // The callbacks and references are cut before Remove, so the dying effect can neither report an
  // arrival nor reach the bunker or warning.
  eff->SetMoveEndCB(nullptr);
  eff->Aim.Reset();
  eff->Warning.Reset();
  if (remove) eff->Remove();
}

// Decides what an arrival means: cancel, fly on, or hit. FindShot rejects null, so `thrown` is
// safe to read after the first test.
void OEnemy_90006::AtkMoveEnd(OEff_Throw* thrown) {
  Shot* shot = FindShot(thrown);
  if (shot == nullptr || !thrown->IsPlay) return;
  OEff_Boss_90006_Atk& eff = *shot->eff.Get();
  BattleObjBase* bunker = shot->aim.Get();
  if (!IsPlay || IsDie() || !IsPlayingBunker(bunker)) {
    EndShot(*shot, true);  // no hit
    return;
  }
  const Vec3 surface = BunkerSurface(*bunker, eff.Launch);
  // With the default margin of 0.025, a surface that moved by 0.02 still counts as hit, while one
  // that moved by 0.05 sends the shot on. This can repeat while the bunker keeps moving.
  if (Vec3::Distance(surface, eff.Contact) > Atk90006.ContactMargin) {
    // The bunker's surface moved: fly on to it from here.
    AimAt(eff, shot->warn.Get(), surface);
    eff.PlayInit();
    return;
  }
  eff.SetPosition(surface);
  // The shot is closed before the blow is dealt, so nothing OnAtk sets off can find it still in
  // flight.
  EndShot(*shot, true);
  if (OEff* hit = PlayBossEff(EEffName::Boss_90006_Hit, surface, Atk90006.HitLife, Atk90006.HitSize)) {
    PressDumpling(hit);
    Hits.emplace_back().Hold(hit);
  }
  // The count is read before it is raised, so only the first hit since OnPlay gets the x strength.
  Shake(AtkCnt <= 0 ? Atk90006.HitShake.x : Atk90006.HitShake.y, Atk90006.HitShakeTime);
  ++AtkCnt;
  OnAtk();
}

void OEnemy_90006::PressDumpling(OEff* hit) const {
  engine::Object* child = hit != nullptr ? hit->GetObject()->Find("Dumpling") : nullptr;
  auto* ps = child != nullptr ? child->GetComponent<engine::render::ParticleSystemComponent>() : nullptr;
  if (ps == nullptr) return;
  const int n = std::clamp(Atk90006.CrumbPairs, 0, 8);
  engine::render::ParticleSystem& sys = ps->system;
  // Room for the mirrored crumbs and one more particle: three pairs give 7.
  sys.main.maxParticles = 2 * n + 1;
  sys.sizeOverLifetime.enabled = true;
  sys.sizeOverLifetime.x = engine::Curve::EaseInOut(0.0f, Atk90006.PressX.x, 1.0f, Atk90006.PressX.y);
  sys.sizeOverLifetime.y = engine::Curve::EaseInOut(0.0f, Atk90006.PressY.x, 1.0f, Atk90006.PressY.y);
  const float v = Atk90006.CrumbSpeed, z = Atk90006.CrumbSize;
  for (int i = 0; i < n; ++i) {
    // Spreads the pairs evenly inside 0 to 1: three pairs give 1/6, 1/2 and 5/6. A higher f flies
    // steeper, is narrower and is turned further; at 1/2 the default crumb gets a velocity of 1.1
    // sideways and 0.55 up, and a 60 degree turn. With no pairs the loop is skipped, so n is never
    // a zero divisor.
    const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    for (const float e : {-1.0f, 1.0f}) {
      engine::render::EmitParams crumb;
      crumb.position = Vec3{e * 0.265f, 0.03f, 0.0f};
      crumb.velocity = Vec3{(1.5f - f) * e * v, f * v, 0.0f};
      crumb.startSize3D = Vec3{(1.0f - 0.4f * f) * z, 0.65f * z, z};
      crumb.startLifetime = Atk90006.CrumbLife;
      crumb.rotation = (20.0f + 80.0f * f) * e * kPi / 180.0f;
      sys.Emit(crumb);
    }
  }
}

// =============================================================================================
// The release pose: the strike's attachments held after the throw
// =============================================================================================

void OEnemy_90006::BeginReleasePose() {
  EndReleasePose();
  auto* spine = Spine.Get();
  auto cur = Current();
  if (spine == nullptr || !cur || cur->Animation().name != AnimName(SpineAnim::attack)) return;
  releaseAnimation = &cur->Animation();
  auto& slots = spine->GetSkeleton().Slots();
  // Collects each slot the strike animates. Several timelines may drive one slot, and try_emplace
  // enters it once; the stored pose is refreshed in ShowReleasePose before it is ever restored.
  for (const auto& tl : releaseAnimation->slots)
    if (tl.slot >= 0 && static_cast<std::size_t>(tl.slot) < slots.size())
      releaseSlots.try_emplace(tl.slot, slots[static_cast<std::size_t>(tl.slot)].GetPose());
  // The two hooks work as a pair: the first puts the real poses back before the animation is
  // applied, the second lays the release pose over the result. Without the first, the overlay
  // would leak into slots the next animation does not key.
  releaseBefore = spine->AddHook(engine::anim::SkeletonUpdateStage::BeforeApply,
                                 [this](engine::anim::SkeletonAnimation&) { RestoreReleaseSlots(); });
  releaseAfter = spine->AddHook(engine::anim::SkeletonUpdateStage::UpdateLocal,
                                [this](engine::anim::SkeletonAnimation&) { ShowReleasePose(); });
}

void OEnemy_90006::EndReleasePose() {
  // Nothing is held, so there is nothing to undo; this makes the call harmless at any time.
  if (releaseAnimation == nullptr && releaseBefore == 0 && releaseAfter == 0) return;
  if (auto* spine = Spine.Get()) {
    spine->RemoveHook(releaseBefore);
    spine->RemoveHook(releaseAfter);
  }
  releaseBefore = releaseAfter = 0;
  RestoreReleaseSlots();
  releaseAnimation = nullptr;
  releaseInIdle = false;
}

void OEnemy_90006::RestoreReleaseSlots() {
  // Runs only after an overlay was really drawn. Otherwise the stored poses are out of date and
  // would overwrite the current ones.
  if (!releaseApplied) return;
  releaseApplied = false;
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return;
  auto& slots = spine->GetSkeleton().Slots();
  for (const auto& [index, pose] : releaseSlots)
    if (static_cast<std::size_t>(index) < slots.size()) slots[static_cast<std::size_t>(index)].SetPose(pose);
}

// Draws one frame of the hold, or ends it once the animation, the boss or the time no longer fits.
void OEnemy_90006::ShowReleasePose() {
  auto cur = Current();
  auto* spine = Spine.Get();
  if (releaseAnimation == nullptr || !IsPlay || IsDie() || !cur || spine == nullptr) {
    EndReleasePose();
    return;
  }
  const std::string& anim = cur->Animation().name;
  const bool idle = anim == AnimName(SpineAnim::idle);
  const bool strike = &cur->Animation() == releaseAnimation;
  float F = cur->TrackTime() * kFrames;
  if (idle) {
    releaseInIdle = true;
    // Idle restarts the track time, so the strike's length is added to keep one running count:
    // after a 24-frame strike, 0.2 s of idle is frame 30.
    F += releaseAnimation->duration * kFrames;
  }
  // The hold ends at frame 39, on any animation other than strike or idle, and when the strike
  // plays again after idle, which is a new attack. The limits sit slightly low to absorb float
  // rounding.
  if (F >= 38.9999f || (!idle && !strike) || (strike && releaseInIdle)) {
    EndReleasePose();
    return;
  }
  if (F < 14.9999f) return;
  auto& slots = spine->GetSkeleton().Slots();
  // Saves what the animation itself produced this frame, before the overlay changes it, for
  // RestoreReleaseSlots to put back.
  for (auto& [index, pose] : releaseSlots)
    if (static_cast<std::size_t>(index) < slots.size()) pose = slots[static_cast<std::size_t>(index)].GetPose();
  releaseApplied = true;
  engine::anim::ApplySlotTimelines(spine->GetSkeleton(), *releaseAnimation, ReleaseFrame(F + 0.0001f) / kFrames, 1.0f, true);
}

// =============================================================================================
// Frame step and removal
// =============================================================================================

void OEnemy_90006::Proc(float dt, float runtime) {
  // Read before the base step, so a throw requested during that step is launched one frame later,
  // with the strike's pose already updated.
  const bool wait = IsAtkWait;
  OEnemy_BossIntro::Proc(dt, runtime);
  if (!IsPlay || IsDie()) return;
  Prune();
  if (wait && IsAtkWait) {
    // The bunker may have left play since the event; the throw is then dropped along with its
    // warning.
    if (IsPlayingBunker(Target.Get())) {
      StartAtkEff();
    } else {
      IsAtkWait = false;
      Target.Detach();
      WarnEff.Remove();
    }
  }
  auto cur = Current();
  if (!cur) return;
  const float t = cur->TrackTime();
  const std::string& anim = cur->Animation().name;
  if (OEff* roar = RoarEff.Get(); roar != nullptr && anim == ROAR_ANIM) roar->SetPosition(BasketPosition(IntroBasketPath, t));
  OEff_Boss_90006_Charge* charge = ChargeEff.Get();
  if (charge == nullptr || anim != AnimName(SpineAnim::attack_idle)) return;
  charge->SetPosition(AtkPos());
  charge->SetSteam(BasketPosition(Atk90006.BasketPath, t), t);
  // WarnStart is compared with animation time, so the cast's time scale moves it: at scale 2, the
  // default of about 2.17 s comes after about 1.08 s.
  if (!IsWarn && t >= Atk90006.WarnStart) PlaceWarning();
}

// Takes down all the boss still owns before the base class does its part. The hooks go first
// because they capture this object, and the bunker is merely detached since it is not the boss's
// to remove.
void OEnemy_90006::Remove() {
  EndReleasePose();
  releaseSlots.clear();
  IsAtkWait = false;
  Target.Detach();
  // EndShot marks and empties the shots without erasing them, so the iteration stays valid and the
  // list is cleared afterwards.
  for (auto it = Shots.rbegin(); it != Shots.rend(); ++it) EndShot(*it, true);
  Shots.clear();
  ChargeEff.Remove();
  WarnEff.Remove();
  RoarEff.Remove();
  for (auto& h : Hits) h.Remove();
  Hits.clear();
  OEnemy_BossIntro::Remove();
}
