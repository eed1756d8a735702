/*
 * Plays a boss entrance as a sequence of one-time steps read off the intro clock, and loads and
 * saves its values as JSON. StartIdleProc compares the clock with the record and latches a flag
 * for each step, so a late frame catches up instead of skipping one. The roar's burst comes from a
 * skeleton event instead, through IntroSpineEvent and FireRoar, at once or a frame later. Both the
 * clock and the roar's completion lead to IntroEnd, which hands the boss over to its attack cycle.
 */
#include "battle/enemies/bosses/o_enemy_boss_intro.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/boss_easing.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/enemy_context.h"
#include "battle/map/o_map.h"
#include "battle/map/battle_collider.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"

using engine::Vec2;
using engine::Vec3;

// =============================================================================================
// Intro record
// =============================================================================================

namespace {
// An absent key leaves v as it was and counts as success. The length comes from the type's size, 2
// for Vec2 and 3 for Vec3, so V must consist of consecutive floats starting at x.
template <typename V>
bool ReadVec(const nlohmann::json& j, const char* key, V& v, std::string& error) {
  if (!j.contains(key)) return true;
  const auto& a = j.at(key);
  constexpr std::size_t n = sizeof(V) / sizeof(float);
  if (!a.is_array() || a.size() != n) {
    error = std::string("Intro.") + key + " must be an array of " + std::to_string(n) + " numbers";
    return false;
  }
  // Elements are written as they are read, so a bad second number leaves the first one changed;
  // the caller passes a working copy for that reason.
  float* f = &v.x;
  for (std::size_t i = 0; i < n; ++i) {
    if (!a[i].is_number()) {
      error = std::string("Intro.") + key + " must hold numbers";
      return false;
    }
    f[i] = a[i].get<float>();
  }
  return true;
}
}  // namespace

bool BossIntroData::FromJson(const nlohmann::json& j, BossIntroData& out, std::string& error) {
  if (!j.is_object()) {
    error = "the intro record must be an object";
    return false;
  }
  // out supplies the values for absent keys and is overwritten only at the end, so a failed load
  // leaves it untouched.
  BossIntroData d = out;
  // value() falls back when a key is absent but throws when its type is wrong, such as text for a
  // number; the catch turns that into an error message.
  try {
    d.FallStart = j.value("FallStart", d.FallStart);
    d.FallTime = j.value("FallTime", d.FallTime);
    d.FallScale = j.value("FallScale", d.FallScale);
    d.DropStart = j.value("DropStart", d.DropStart);
    d.Arrive = j.value("Arrive", d.Arrive);
    d.BandLead = j.value("BandLead", d.BandLead);
    d.StandDrop = j.value("StandDrop", d.StandDrop);
    d.SizeMul = j.value("SizeMul", d.SizeMul);
    d.RoarAfter = j.value("RoarAfter", d.RoarAfter);
    d.RoarMix = j.value("RoarMix", d.RoarMix);
    d.RoarMargin = j.value("RoarMargin", d.RoarMargin);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("intro record: ") + e.what();
    return false;
  }
  if (!ReadVec(j, "SignShake", d.SignShake, error) || !ReadVec(j, "FallDust", d.FallDust, error) ||
      !ReadVec(j, "ArriveShake", d.ArriveShake, error) || !ReadVec(j, "Dust", d.Dust, error) ||
      !ReadVec(j, "RoarLife", d.RoarLife, error) || !ReadVec(j, "RoarShake", d.RoarShake, error))
    return false;
  out = d;
  return true;
}

// Uses the same keys and array lengths that FromJson reads, so a record survives a round trip. A
// new field needs its entry in both.
nlohmann::json BossIntroData::ToJson() const {
  auto v2 = [](Vec2 v) { return nlohmann::json::array({v.x, v.y}); };
  return {{"SignShake", v2(SignShake)},   {"FallStart", FallStart},   {"FallTime", FallTime},
          {"FallScale", FallScale},       {"FallDust", v2(FallDust)}, {"DropStart", DropStart},
          {"Arrive", Arrive},             {"BandLead", BandLead},     {"ArriveShake", v2(ArriveShake)},
          {"Dust", v2(Dust)},             {"StandDrop", StandDrop},   {"SizeMul", SizeMul},
          {"RoarAfter", RoarAfter},       {"RoarMix", RoarMix},       {"RoarMargin", RoarMargin},
          {"RoarLife", nlohmann::json::array({RoarLife.x, RoarLife.y, RoarLife.z})},
          {"RoarShake", v2(RoarShake)}};
}

// =============================================================================================
// Helpers
// =============================================================================================

void OEnemy_BossIntro::Awake() {
  OEnemy_BossBase::Awake();
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return;
  // Remembers which animation state carries the listener. If the skeleton is not ready yet this
  // stays null, and Proc attaches the listener later.
  m_IntroHooked = &spine->State();
  spine->State().AddEventListener(
      [this](engine::anim::TrackEntry& entry, const engine::anim::Event& e) { IntroSpineEvent(entry, e); });
}

OEff* OEnemy_BossIntro::PlayBossEff(EEffName name, Vec3 pos, float time, float size) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(name, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  // The time applies to timer effects; other kinds keep their own life. Time, position and scale
  // are set before OnPlay so the effect starts with them.
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff)) timer->SetTime(time);
  eff->SetPosition(pos);
  eff->GetObject()->SetLocalScale(BossScale() * size);
  eff->OnPlay();
  return eff;
}

void OEnemy_BossIntro::Shake(Vec2 shake) {
  if (OMap* map = Map()) map->Shake(shake.x, shake.y);
}

BattleObjBase* OEnemy_BossIntro::LiveBunker() const {
  BattleObjBase* bunker = BunkerObj();
  if (bunker == nullptr || !bunker->IsPlay || bunker->IsDie()) return nullptr;
  return bunker;
}

std::shared_ptr<engine::anim::TrackEntry> OEnemy_BossIntro::Current() const {
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return nullptr;
  return spine->State().GetCurrent(0);
}

std::string OEnemy_BossIntro::CurrentAnim() const {
  auto cur = Current();
  return cur ? cur->Animation().name : std::string();
}

void OEnemy_BossIntro::SetSpineTimeScale(float scale) {
  if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) spine->SetTimeScale(scale);
}

// =============================================================================================
// Play start and the shared overrides
// =============================================================================================

void OEnemy_BossIntro::OnPlay() {
  OEnemy_BossBase::OnPlay();
  IsIntroFall = IsIntroArrive = IsIntroRoar = IsIntroAim = IsRoarFired = IsRoarPending = false;
  FallEff.Detach();
  // Follows the base OnPlay and is applied to the object directly, since ApplyScale does nothing
  // in this class. A BaseScale of 2 becomes 1.7 at the default 0.85.
  BaseScale *= Intro.SizeMul;
  GetObject()->SetLocalScale({BaseScale, BaseScale, BaseScale});
  const Vec3 pos = GetObject()->Position();
  const float height = enemy_context::CamAreaTop(*this) - enemy_context::CamAreaBottom(*this);
  // With a camera area 20 high and the default share of 0.11, the boss stands 2.2 below
  // IntroStandY.
  Stand = {pos.x, IntroStandY() - height * Intro.StandDrop, 0.0f};
  GetObject()->SetPosition({pos.x, IntroStartY(), 0.0f});
  SetShadow(false);
  // Stays off until IntroEnd, so the boss has no active collider while it drops and roars.
  if (Collider != nullptr) Collider->SetEnabled(false);
  Shake(Intro.SignShake);
}

bool OEnemy_BossIntro::IsSearchTarget(bool isstealth) const {
  return IsIntroAim && OEnemy_BossBase::IsSearchTarget(isstealth);
}

bool OEnemy_BossIntro::IsImmuneBuff(EBuffType type, bool effPlay) {
  // The entrance places the boss by the clock, so being pushed or stopped would work against it;
  // other buffs go to the base check.
  if ((State == EState::StartIdle || State == EState::Start) && (type == EBuffType::NuckBack || type == EBuffType::Stop))
    return true;
  return OEnemy_BossBase::IsImmuneBuff(type, effPlay);
}

void OEnemy_BossIntro::Proc(float dt, float runtime) {
  // A skeleton that was given a new animation state has lost the listener; attaching again only
  // when the pointer differs avoids handling an event twice.
  if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid() && m_IntroHooked != &spine->State()) {
    m_IntroHooked = &spine->State();
    spine->State().AddEventListener(
        [this](engine::anim::TrackEntry& entry, const engine::anim::Event& e) { IntroSpineEvent(entry, e); });
  }
  // Read before the step, so an event raised inside it waits for the next frame. The second check
  // matters because IntroEnd can cancel the burst during the step.
  const bool pending = IsRoarPending;
  OEnemy_BossBase::Proc(dt, runtime);
  if (!IsPlay || IsDie()) return;
  if (pending && IsRoarPending) FireRoar();
}

void OEnemy_BossIntro::Remove() {
  IsRoarPending = false;
  FallEff.Remove();
  OEnemy_BossBase::Remove();
}

// =============================================================================================
// The entrance
// =============================================================================================

void OEnemy_BossIntro::StartIdleProc(float /*dt*/) {
  const float t = GetIntroTime();
  if (!IsIntroFall && t >= Intro.FallStart) StartFall();
  if (!IsIntroArrive && t >= Intro.DropStart) {
    const float k = boss_easing::Ramp(Intro.DropStart, Intro.Arrive, t);
    // Squaring k makes the drop accelerate: at k = 0.5 the boss has covered a quarter of the way.
    // This runs before the arrival flag is set below, so the landing step still moves the boss;
    // later steps leave its position alone.
    const float y = IntroStartY() + k * k * (Stand.y - IntroStartY());
    GetObject()->SetPosition({Stand.x, y, Stand.z});
  }
  if (!IsIntroArrive && t >= Intro.Arrive) {
    // Raised before the falling effect is removed, because that effect's end notice checks it and
    // would otherwise add the fall dust to the landing dust.
    IsIntroArrive = true;
    if (m_Kind.RemoveFallOnArrive) FallEff.Remove();
    SetShadow(true);
    PlayBossEff(EEffName::Boss_Landing, Stand, Intro.Dust.x, Intro.Dust.y);
    Shake(Intro.ArriveShake);
  }
  const float roarAt = Intro.Arrive + Intro.RoarAfter;
  if (!IsIntroRoar && IsIntroArrive && t >= roarAt) {
    IsIntroRoar = true;
    if (auto* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
      if (auto entry = spine->SetAnimation(0, ROAR_ANIM, false)) entry->mixDuration = Intro.RoarMix;
    }
  }
  if (IsIntroRoar) {
    auto* spine = Spine.Get();
    const float len = spine != nullptr && spine->IsValid() ? spine->GetAnimationLength(ROAR_ANIM) : 0.0f;
    // Backstop for a roar whose completion is not reported. By default the roar starts at 1.55 +
    // 0.4 = 1.95 s, so a 2 s animation ends the intro by 4.05 s, and a missing skeleton by 2.05 s.
    if (t >= roarAt + len + Intro.RoarMargin) IntroEnd();
  }
}

OEff_Move* OEnemy_BossIntro::LaunchFall(EEffName name, Vec3 from, Vec3 scale, std::function<void(OEff_Move*)> landed) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(name, GetElement(), GetUnitIdx());
  auto* move = dynamic_cast<OEff_Move*>(eff);
  if (move == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  move->SetPosition(from);
  move->GetObject()->SetLocalScale(scale);
  move->GetObject()->SetLocalRotation(0.0f);
  if (landed) {
    // The effect can outlive the boss, so the callback holds a reference it can test; with the
    // boss gone it just ends the move.
    engine::Ref<OEnemy_BossIntro> self(this);
    move->SetMoveType_Pos(Stand, [self, landed = std::move(landed)](OEff_Move* m) {
      OEnemy_BossIntro* boss = self.Get();
      if (boss == nullptr) return true;
      m->SetPosition(boss->Stand);
      landed(m);
      return true;
    });
  } else {
    move->SetMoveType_Pos(Stand);
  }
  // The speed follows from the distance, so the fall takes FallTime at any camera height: 9 units
  // in 0.45 s means 20.
  move->SetSpeed(Vec3::Distance(from, Stand) / std::max(Intro.FallTime, 0.01f));
  return move;
}

void OEnemy_BossIntro::StartFall() {
  IsIntroFall = true;
  // One body height above the camera area's top, so the streak starts out of view and falls
  // straight down.
  const Vec3 from{Stand.x, enemy_context::CamAreaTop(*this) + GetBodySize().y, Stand.z};
  std::function<void(OEff_Move*)> landed;
  if (m_Kind.FallSnaps) {
    landed = [this](OEff_Move*) {
      // Once the boss itself has landed, its own dust is already there and the streak adds none.
      if (IsPlay && !IsDie() && !IsIntroArrive) FallDust();
    };
  }
  OEff_Move* move = LaunchFall(m_Kind.Fall, from, BossScale() * Intro.FallScale, std::move(landed));
  if (move == nullptr) return;
  FallEff.Hold(move, [this](OEff_Move*) {
    if (!m_Kind.FallSnaps && !IsIntroArrive) FallDust();
  });
  move->OnPlay();
}

void OEnemy_BossIntro::FallDust() {
  PlayBossEff(EEffName::Boss_Landing, Stand, Intro.FallDust.x, Intro.FallDust.y);
}

void OEnemy_BossIntro::IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e) {
  if (IsRoarFired || IsIntroAim || !IsIntroRoar || e.Name() != ROAR_EVENT || entry.Animation().name != ROAR_ANIM) return;
  if (m_Kind.DeferRoar) {
    IsRoarPending = true;
    return;
  }
  FireRoar();
}

void OEnemy_BossIntro::FireRoar() {
  IsRoarPending = false;
  // Lets the burst play once per entrance, even if the event comes again after it.
  if (IsRoarFired) return;
  IsRoarFired = true;
  OnRoarEff(PlayBossEff(m_Kind.Roar, RoarPosition(), Intro.RoarLife.x));
  PlayBossEff(m_Kind.RoarGround, Stand, Intro.RoarLife.y);
  if (auto* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine())) {
    const Vec3 c = cam->GetObject()->Position();
    // The flash is centred on the camera, not the boss, so the boss scale given by PlayBossEff is
    // replaced with one.
    if (OEff* flash = PlayBossEff(m_Kind.RoarFlash, {c.x, c.y, 0.0f}, Intro.RoarLife.z))
      flash->GetObject()->SetLocalScale(Vec3::One());
  }
  Shake(Intro.RoarShake);
}

Vec3 OEnemy_BossIntro::RoarPosition() const {
  return BaseAtkPos.Get() != nullptr ? BaseAtkPos->Position() : GetObject()->Position();
}

void OEnemy_BossIntro::SpineAnimComplate(engine::anim::TrackEntry& entry) {
  if (entry.Animation().name == ROAR_ANIM) {
    IntroEnd();
    return;
  }
  OEnemy_BossBase::SpineAnimComplate(entry);
}

void OEnemy_BossIntro::IntroEnd() {
  // The clock and the completed roar can both arrive here; the first one wins, and the second must
  // not restart the idle state.
  if (IsIntroAim || !IsPlay || IsDie()) return;
  IsIntroAim = true;
  // A deferred burst that has not fired by now is dropped, so it cannot go off during the attack
  // cycle.
  IsRoarPending = false;
  if (Collider != nullptr) Collider->SetEnabled(true);
  StateChange(EState::Idle, IntroIdleTime());
}
