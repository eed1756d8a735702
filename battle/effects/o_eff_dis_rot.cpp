/*
 * Moves a blade round a centre by angle, testing hits along the arc swept in a step, and then
 * holds it still. OnPlay selects the first phase and with it the countdown that CheckEnd runs
 * down, so centre, radius, angle and times must be set before it. StateChange keeps State and
 * CheckTime in step, and Proc picks the movement routine from State. Callbacks may end or reuse
 * the effect in the middle of a step, which is why the use serial is compared after them.
 */
#include "battle/effects/o_eff_dis_rot.h"

#include <cmath>

#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "engine/core/object.h"

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
}

void OEff_DisRot::SetData(const Args& args) {
  StatUPTime.Init(0.0f);
  UpSpeed[0] = UpSpeed[1] = 0.0f;
  UpAtk[0] = UpAtk[1] = 0.0f;
  UseRotCnt = false;
  RotAngle = 0.0f;
  RotCnt = 0;
  IntervalCB = nullptr;
  RotMoveTime.Init(0.0f);
  StopTime.Init(0.0f);
  State = EState::Rot;
  CheckTime = nullptr;
  OEff::SetData(args);
}

void OEff_DisRot::OnPlay() {
  StateChange(EState::Rot);
  Proc_RotMove(0.0f);
  OEff::OnPlay();
}

void OEff_DisRot::SetUseRotCnt(bool use) {
  UseRotCnt = use;
  RotAngle = 0.0f;
  RotCnt = 0;
}

// The shift of 90 degrees puts angle 0 straight above the centre: with Dis 2 and SPos at the
// origin, 0 gives (0, 2) and 90 gives (-2, 0).
engine::Vec3 OEff_DisRot::OrbitPoint(float angle) const {
  const float r = (angle + 90.0f) * kDeg2Rad;
  return engine::Vec3{SPos.x + Dis * std::cos(r), SPos.y + Dis * std::sin(r), SPos.z};
}

void OEff_DisRot::StateChange(EState state) {
  State = state;
  switch (state) {
    case EState::Rot: CheckTime = &RotMoveTime; break;
    case EState::Stop: CheckTime = &StopTime; break;
    case EState::End:
      CheckTime = nullptr;
      Remove();
      break;
  }
}

void OEff_DisRot::Proc(float deltatime, float runtime) {
  (void)runtime;
  if (State == EState::Rot)
    Proc_RotMove(deltatime);
  else if (State == EState::Stop)
    Proc_Stop(deltatime);
}

// Time beyond the end of one phase is charged to the next: with 0.1 s of circling left and a step
// of 0.3 s, standing loses 0.2 s in the same call.
bool OEff_DisRot::CheckEnd(float deltatime) {
  float left = deltatime;
  for (;;) {
    if (State == EState::End || CheckTime == nullptr) return true;
    if (CheckTime->Max <= 0.0f) {  // a phase of no time is skipped
      StateChange(State == EState::Rot ? EState::Stop : EState::End);
      continue;
    }
    const float over = CheckTime->Update(-left);
    if (!CheckTime->IsEnd()) return false;
    StateChange(State == EState::Rot ? EState::Stop : EState::End);
    left = over;
  }
}

void OEff_DisRot::CheckInterval(float deltatime) {
  if (!IntervalCB || !IsPlay) return;
  const std::uint64_t serial = UseSerial();
  RunPeriods(IntervalTime, deltatime, [&] {
    IntervalCB(this);
    return StillPlaying(serial);
  });
}

void OEff_DisRot::Proc_RotMove(float deltatime) {
  float speed = Speed;
  if (IsActiveStatUP()) speed = static_cast<float>(GameValue::Calc_Stat(Speed, UpSpeed[0], UpSpeed[1]));
  // The step of zero time at play start runs before the blade plays.
  const bool playing = IsPlay;
  const std::uint64_t serial = UseSerial();
  // Trail points are worked out from the angle before this step, so this has to precede the change
  // of Angle.z.
  CreateTrail(speed, deltatime);
  if (playing && !StillPlaying(serial)) return;
  const float a0 = Angle.z;
  const float turn = speed * deltatime;
  Angle.z = std::fmod(a0 + turn, 360.0f);
  if (UseRotCnt) {
    // The absolute value lets turns in either direction count; from 0, a turn of 800 degrees gives
    // RotCnt 2 and RotAngle 80.
    RotAngle += std::fabs(turn);
    while (RotAngle >= 360.0f) {
      ++RotCnt;
      RotAngle -= 360.0f;
    }
  }
  SetPosition(OrbitPoint(Angle.z));
  if (deltatime > 0.0f) {
    CheckTrigger_Arc(SPos, Dis, a0, turn, true);
    if (!StillPlaying(serial)) return;
  }
  // Speed was read at the top, so a countdown that runs out here speeds the blade up from the next
  // step on.
  if (StatUPTime.IsUse()) StatUPTime.Update(-deltatime);
}

void OEff_DisRot::Proc_Stop(float deltatime) {
  const std::uint64_t serial = UseSerial();
  CreateTrail(0.0f, deltatime);
  if (!StillPlaying(serial)) return;
  CheckTrigger_Collider(-1);
}

void OEff_DisRot::CreateTrail(float speed, float deltatime) {
  if (!InUse(TailTime) || !TailTimeCB) return;
  const bool playing = IsPlay;
  const std::uint64_t serial = UseSerial();
  float angle = Angle.z;
  float left = deltatime;
  for (;;) {
    // Read before Update changes it: this is the time from the previous trail point to the next,
    // and so gives the angle between them.
    const float need = TailTime.Now;
    const float over = TailTime.Update(-left);
    if (!TailTime.IsEnd()) return;
    TailTime.SetLoop();
    engine::Vec3 point;
    if (speed > 0.0f) {
      angle += speed * need;
      point = OrbitPoint(angle);
    } else {
      point = GetPosition();
    }
    TailTimeCB(this, point, over);
    if (playing && !StillPlaying(serial)) return;
    left = over;
    if (!(left > 0.0f)) return;
  }
}

void OEff_DisRot::CheckUPAtk(float& per, float& add) const {
  per += UpAtk[0];
  add += UpAtk[1];
}

void OEff_DisRot::Check_Hit(const OEnemy* enemy) {
  (void)enemy;
  if (StatUPTime.IsUse()) StatUPTime.Now = StatUPTime.Max;
}

void OEff_DisRot::CopyStatUPTime(const TimeInfo& time) {
  StatUPTime.Init(time.Max);
  StatUPTime.Now = time.Now;
}

OEff_DisRot* OEff_DisRot::Split() {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EffName, Ele, UnitNo);
  auto* twin = dynamic_cast<OEff_DisRot*>(eff);
  // A loaded effect of another type is removed again, so that it does not stay in play without an
  // owner.
  if (twin == nullptr) {
    if (eff != nullptr) eff->Remove();
    return nullptr;
  }
  twin->SPos = SPos;
  twin->Dis = Dis;
  twin->Angle = Angle;
  twin->Speed = -Speed;
  // The twin gets the circling time still left, but further down a full standing time.
  twin->RotMoveTime.Init(RotMoveTime.Now);
  twin->CopyValuesOf(*this);
  twin->CopyStatUPTime(StatUPTime);
  twin->UpAtk[0] = UpAtk[0], twin->UpAtk[1] = UpAtk[1];
  twin->UpSpeed[0] = UpSpeed[0], twin->UpSpeed[1] = UpSpeed[1];
  twin->StopTime.Init(StopTime.Max);
  twin->CopyIntervalTime(IntervalTime);
  if (const engine::Object* from = GetObject()) {
    if (engine::Object* to = twin->GetObject()) to->SetLocalScale(from->LocalScale());
  }
  twin->IntervalCB = IntervalCB;
  twin->TriggerCB = TriggerCB;
  twin->CopyTailTime(TailTime, TailTimeCB);
  // OnPlay comes last because it places the blade from the values copied above.
  twin->OnPlay();
  return twin;
}
