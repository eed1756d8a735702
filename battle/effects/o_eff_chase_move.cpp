/*
 * Steers a missile as a state machine run from one per-frame callback: the launch curve leads to
 * searching, searching to chasing once a live target exists, and chasing to a dash or a circle,
 * which can pass the missile back and forth. Losing the target in these later states leads back to
 * searching. Chase, dash and circle move through MoveAlong, whose hit check calls outside
 * handlers; these may end the missile, so code that goes on after a handler first checks that the
 * same use is still playing. Position, rotation, speed and start angle must be set before play,
 * because the curve is built from them there.
 */
#include "battle/effects/o_eff_chase_move.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "battle/field/battle_host.h"
#include "core/managers/obj_mng.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {

using Math = Utile_Class_Math;

// Result lies from -180 up to but not including 180: 190 gives -170, and 180 gives -180.
float Wrap180(float a) {
  a = a - 360.0f * std::floor((a + 180.0f) / 360.0f);
  return a;
}

// Moves by at most maxStep and stops on the goal instead of passing it.
float Toward(float now, float goal, float maxStep) {
  if (now < goal) return std::min(goal, now + maxStep);
  return std::max(goal, now - maxStep);
}

/// Direction changes within one frame are bounded: a target on top of the missile could
/// otherwise send it between dash and circling for ever.
constexpr int kMaxChangesPerFrame = 8;

}  // namespace

// --- records -----------------------------------------------------------------------------------

engine::Vec3 OEff_ChaseMove::Bezier(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t) {
  const float u = 1.0f - t;
  return a * (u * u) + b * (2.0f * t * u) + c * (t * t);
}

float OEff_ChaseMove::StartData::CurveLength(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c) {
  float len = 0.0f;
  engine::Vec3 prev = a;
  for (int i = 1; i <= 16; ++i) {
    const engine::Vec3 p = Bezier(a, b, c, static_cast<float>(i) / 16.0f);
    len += (p - prev).Length();
    prev = p;
  }
  return len;
}

void OEff_ChaseMove::StartData::Init(engine::Vec3 p, float m, float l, float v) {
  MoveTime = Time;
  const engine::Vec3 dm = Math::AngleToDir(m);
  const engine::Vec3 dl = Math::AngleToDir(l);
  // The control points are offsets from p, so scaling both by k scales the length by k too.
  // Measuring the unscaled curve once is therefore enough: a length of 1.2 with Time 1.4 and v 10
  // needs 14, so k is about 11.67.
  float L = CurveLength(p, p + dm * Curve, p + dl);
  if (L <= 0.0001f) L = 1.0f;
  const float k = Time * v / L;
  P0 = p;
  P1 = p + dm * (k * Curve);
  P2 = p + dl * k;
}

void OEff_ChaseMove::RotData::Init(engine::Vec3 p, engine::Vec3 q, float h) {
  RunTime = 0.0f;
  const engine::Vec3 hd = Math::AngleToDir(h);
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  // A target exactly ahead or behind counts as on the right (+1); the heading's float error of
  // a few 1e-8 must not tip that.
  const float cross = dx * hd.y - dy * hd.x;
  // The cross product grows with the distance, so the tolerance does too and stays the same angle
  // at any range.
  Dir = cross >= -1e-6f * std::sqrt(dx * dx + dy * dy) ? 1.0f : -1.0f;
}

// --- life --------------------------------------------------------------------------------------

void OEff_ChaseMove::SetData(const Args& args) {
  SetTarget(nullptr);
  OEff::SetData(args);
  if (auto* smoke = Smoke.Get()) smoke->Stop();
  ClearMoveTriggerPass();
  // Handlers are dropped here, so they have to be registered after SetData and again for each use.
  MoveTriggerCB = nullptr;
  TargetTriggerCB = nullptr;
  TimeEndCB = nullptr;
  NowSpeed = 0.0f;
  State = EState::OEff_ChaseMove_EState_Start;
}

void OEff_ChaseMove::OnPlay() {
  OEff::OnPlay();
  m_Changes = 0;
  ChangeState(EState::OEff_ChaseMove_EState_Start);
  SetProcCB([this](float d, float) {
    // The count of state changes starts afresh each frame, giving SwitchNow its full allowance
    // again.
    m_Changes = 0;
    RunState(d);
  });
}

void OEff_ChaseMove::OnEnd() {
  SetTarget(nullptr);
  ClearMoveTriggerPass();
  OEff::OnEnd();
}

void OEff_ChaseMove::CastingEnd() {
  SetTarget(nullptr);
  if (TimeEndCB) {
    // Calls a copy, since the handler may replace TimeEndCB while it is running.
    EffCallback cb = TimeEndCB;
    cb(this);
  }
  if (IsPlay) OEff::CastingEnd();
}

void OEff_ChaseMove::SetTarget(BattleObjBase* enemy) {
  // The old subscription goes first; otherwise the former target's end would still call back into
  // this missile.
  if (BattleObjBase* old = m_Target.Get()) {
    if (m_TargetEndId != 0) old->RemoveEndCB(m_TargetEndId);
  }
  m_TargetEndId = 0;
  m_Target = engine::Ref<BattleObjBase>(enemy);
  if (enemy == nullptr) return;
  engine::Ref<OEff_ChaseMove> self(this);
  const std::uint64_t serial = UseSerial();
  m_TargetEndId = enemy->SetEndCB([self, serial](BattleObjBase* ended) {
    OEff_ChaseMove* m = self.Get();
    // The notice counts only if the missile still exists, is in the same use as when it
    // subscribed, and still has the ended object as its target.
    if (m == nullptr || m->UseSerial() != serial || m->m_Target.Get() != ended) return;
    m->m_TargetEndId = 0;  // the ending object drops its subscribers itself
    m->m_Target = engine::Ref<BattleObjBase>();
    if (m->IsPlay) m->ChangeState(EState::OEff_ChaseMove_EState_Search);
  });
}

bool OEff_ChaseMove::TargetAlive() const {
  const BattleObjBase* t = m_Target.Get();
  return t != nullptr && t->IsPlay && !t->IsDie();
}

float OEff_ChaseMove::Facing() const {
  const engine::Object* obj = GetObject();
  return obj != nullptr ? obj->Rotation() : 0.0f;
}

void OEff_ChaseMove::Face(float angle) {
  if (engine::Object* obj = GetObject()) obj->SetRotation(angle);
}

void OEff_ChaseMove::MoveAlong(float delta) {
  // The hit check needs the whole segment flown this frame, so the starting point is kept before
  // moving. The check can end the missile, which is why it comes last here and the callers do
  // nothing after MoveAlong.
  const engine::Vec3 start = GetPosition();
  Face(Angle);
  SetPosition(start + Math::AngleToDir(Angle) * (NowSpeed * delta));
  CheckTrigger_Move(start);
}

// --- states ------------------------------------------------------------------------------------

void OEff_ChaseMove::ChangeState(EState state) {
  // One procedure dispatches by state (set at play), so a change in mid-step never replaces the
  // callback that is running.
  State = state;
  if (state != EState::OEff_ChaseMove_EState_Search) {
    if (auto* smoke = Smoke.Get()) {
      // A trail that is still alive is left running, so changes between flying states do not
      // restart it.
      if (!smoke->IsAlive(false)) smoke->Play();
    }
  }
  switch (state) {
    case EState::OEff_ChaseMove_EState_Start:
      sData.Start.Init(GetPosition(), Facing(), Angle, Speed);
      break;
    case EState::OEff_ChaseMove_EState_TargetMove:
      // Launch and search turn only the object and leave Angle alone, so the heading has to be
      // taken from the object's rotation before steering starts.
      Angle = Facing();
      break;
    case EState::OEff_ChaseMove_EState_Atk:
      break;
    case EState::OEff_ChaseMove_EState_Rot: {
      Angle = Facing();
      // Speed jumps to the circle's own speed instead of easing there; the default radius 2 at 180
      // degrees per second gives about 6.28.
      NowSpeed = sData.Rot.MoveSpeed();
      const BattleObjBase* t = m_Target.Get();
      // With no target the missile's own position stands in, which makes the cross product zero
      // and Dir +1.
      sData.Rot.Init(GetPosition(), t != nullptr ? t->GetOffsetPosition() : GetPosition(), Angle);
      break;
    }
    case EState::OEff_ChaseMove_EState_Search:
      if (auto* smoke = Smoke.Get()) smoke->Stop();
      // Copies MinDis into the search radius, so a value set during a search takes effect only
      // when a search is next entered.
      sData.Search.Init(GetPosition(), Facing());
      break;
  }
}

void OEff_ChaseMove::SwitchNow(EState state, float delta) {
  ChangeState(state);
  // The first eight changes in a frame run at once. A ninth still enters its state, but that state
  // first runs in the next frame.
  if (++m_Changes <= kMaxChangesPerFrame) RunState(delta);
}

void OEff_ChaseMove::RunState(float delta) {
  switch (State) {
    case EState::OEff_ChaseMove_EState_Start: Proc_Start(delta); break;
    case EState::OEff_ChaseMove_EState_TargetMove: Proc_Chase(delta); break;
    case EState::OEff_ChaseMove_EState_Atk: Proc_Atk(delta); break;
    case EState::OEff_ChaseMove_EState_Rot: Proc_Rot(delta); break;
    case EState::OEff_ChaseMove_EState_Search: Proc_Search(delta); break;
  }
}

void OEff_ChaseMove::Proc_Start(float delta) {
  StartData& s = sData.Start;
  s.MoveTime -= delta;
  // Progress comes from the time left: 0.35 s of 1.4 s gives t = 0.75. A Time of zero gives t = 1,
  // which ends the launch in its first step.
  const float t = 1.0f - std::clamp(s.Time > 0.0f ? s.MoveTime / s.Time : 0.0f, 0.0f, 1.0f);
  const engine::Vec3 p = Bezier(s.P0, s.P1, s.P2, t);
  const engine::Vec3 now = GetPosition();
  // Faces along the step just made; a very short step gives no dependable direction, so the old
  // facing stays.
  if ((p - now).Length() > 0.01f) Face(Math::GetAngle_Z(now, p));
  SetPosition(p);
  const std::uint64_t serial = UseSerial();
  PathCheck();
  // PathCheck may have run a handler that ended this use; going on would change the state of a
  // missile that is no longer flying.
  if (!StillPlaying(serial)) return;
  if (s.MoveTime <= 0.0f) {
    // The part of the frame beyond the curve's end is passed to the search. A target set during
    // launch is kept, as the search then goes straight to the chase.
    const float left = -s.MoveTime;
    ChangeState(EState::OEff_ChaseMove_EState_Search);
    if (left != 0.0f && ++m_Changes <= kMaxChangesPerFrame) RunState(left);
  }
}

void OEff_ChaseMove::Proc_Search(float delta) {
  SearchData& s = sData.Search;
  if (!TargetAlive()) {
    SetTarget(nullptr);
    OMap* map = Map();
    if (map != nullptr) {
      std::vector<BattleObjBase*> found = map->GetPlayEnemys<BattleObjBase>(GetPosition(), s.searchRadius, true, false);
      if (!found.empty()) {
        const BattleHost* host = ManagerLocator::BATTLEHOST();
        const bool byGrade = host == nullptr || host->IsGradeSearch();
        BattleObjBase* pick = nullptr;
        if (byGrade) {
          // The nearest of the highest grade present: bosses, then elites, then the rest.
          map->SortNearObjs(GetPosition(), found);
          int best = -1;
          for (BattleObjBase* e : found) {
            const OEnemy* en = e->AsEnemy();
            const int grade = (en != nullptr && en->GetTEnemy() != nullptr) ? static_cast<int>(en->GetTEnemy()->Grade) : 0;
            // The list is sorted by distance and the comparison is strict, so the nearer of two
            // equal grades wins: grades 0, 2, 2 pick the second entry.
            if (grade > best) {
              best = grade;
              pick = e;
            }
          }
        } else {
          pick = found[static_cast<std::size_t>(Math::Get_RandomStatic(Rand(), 0, static_cast<int>(found.size())))];
        }
        SetTarget(pick);
      }
    }
  }
  // Passing delta on lets the chase move in the same frame the target is found.
  if (TargetAlive()) return SwitchNow(EState::OEff_ChaseMove_EState_TargetMove, delta);
  if (delta <= 0.0f) return;
  s.timeAccumulator += s.SearchSpeed * delta;
  // The missile turns on the spot. SearchSpeed is both the phase rate and the width of the swing:
  // at 90 it sweeps 90 degrees to either side and takes 4 s for a full cycle.
  const float want = s.startAngle + s.SearchSpeed * std::sin(s.timeAccumulator * Math::Deg2Rad);
  // The power makes the smoothing independent of frame rate: a share of 0.9 per 1/60 s becomes
  // 0.99 for a 1/30 s frame, the same as two short ones.
  const float share = 1.0f - std::pow(1.0f - std::clamp(s.Angle, 0.0f, 1.0f), delta * 60.0f);
  const float facing = Facing();
  Face(facing + share * Wrap180(want - facing));
}

void OEff_ChaseMove::Proc_Chase(float delta) {
  if (delta <= 0.0f) return;
  if (!TargetAlive()) return SwitchNow(EState::OEff_ChaseMove_EState_Search, delta);
  const engine::Vec3 tp = m_Target.Get()->GetOffsetPosition();
  const engine::Vec3 pos = GetPosition();
  const float d = (tp - pos).Length();
  // At almost no distance there is no direction to the target, so the current heading is kept.
  const float w = d <= 0.0001f ? Angle : Math::GetAngle_Z(pos, tp);
  const float c = Wrap180(w - Angle);
  const RotData& r = sData.Rot;
  // Distance times sine is how far the present heading would miss the target by. At distance 2, an
  // error of 10 degrees misses by 0.35 and starts the dash under the default CheckDis of 0.5,
  // while 20 degrees misses by 0.68 and keeps turning.
  if (std::fabs(c) < 90.0f && d * std::fabs(std::sin(c * Math::Deg2Rad)) <= r.CheckDis) {
    Angle = w;
    return SwitchNow(EState::OEff_ChaseMove_EState_Atk, delta);
  }
  // A close target less than 90 degrees off has already passed the test above, so this catches one
  // beside or behind the missile that turning in flight would not reach.
  if (d <= r.CheckDis) return SwitchNow(EState::OEff_ChaseMove_EState_Rot, delta);
  const float turn = MaxTurn() * delta;
  // Snaps to the wanted angle once it is within this frame's turn, which avoids swinging back and
  // forth across it.
  Angle = std::fabs(c) <= turn ? w : Angle + (c > 0.0f ? turn : -turn);
  NowSpeed = Toward(NowSpeed, Speed, Thrust() * delta);
  MoveAlong(delta);
}

void OEff_ChaseMove::Proc_Atk(float delta) {
  if (delta <= 0.0f) return;
  if (!TargetAlive()) return SwitchNow(EState::OEff_ChaseMove_EState_Search, delta);
  const engine::Vec3 toTarget = m_Target.Get()->GetOffsetPosition() - GetPosition();
  const engine::Vec3 heading = Math::AngleToDir(Angle);
  // A target on the missile's own point is not behind it: the dash moves on and its move check
  // touches the target (turning back would hand it to the circle, which hands it straight back,
  // and the missile would sit on its target for good).
  const bool onTarget = toTarget.x * toTarget.x + toTarget.y * toTarget.y <= 0.0001f * 0.0001f;
  // A dot product of zero or less puts the target beside or behind. The dash does not steer, so
  // from there it could only fly further away.
  if (!onTarget && toTarget.x * heading.x + toTarget.y * heading.y <= 0.0f)
    return SwitchNow(EState::OEff_ChaseMove_EState_Rot, delta);
  NowSpeed = Toward(NowSpeed, sData.Atk.Speed, Thrust() * delta);
  MoveAlong(delta);
}

void OEff_ChaseMove::Proc_Rot(float delta) {
  if (delta <= 0.0f) return;
  if (!TargetAlive()) return SwitchNow(EState::OEff_ChaseMove_EState_Search, delta);
  RotData& r = sData.Rot;
  r.RunTime += delta;
  const engine::Vec3 tp = m_Target.Get()->GetOffsetPosition();
  const engine::Vec3 pos = GetPosition();
  const float d = (tp - pos).Length();
  if (d <= 0.0001f) return SwitchNow(EState::OEff_ChaseMove_EState_Atk, delta);
  // The slower of the two turning rates applies. When MaxTurn is the lower one, the forward speed
  // stays the same and the circle becomes wider than Area.
  const float step = std::min(r.AngleSpeed, MaxTurn()) * delta;
  const float w = Math::GetAngle_Z(pos, tp);
  // Half-angle within which a straight line passes the target no further off than CheckDis: 0.5 at
  // distance 2 gives about 14.5 degrees. Closer than CheckDis the clamp makes it 90.
  const float aim = std::asin(std::clamp(r.CheckDis / d, 0.0f, 1.0f)) * Math::Rad2Deg;
  // Subtracting step counts the turn this frame could still make, so a large step does not carry
  // the heading past the window. MinTime keeps the missile circling for a while before it may dash
  // again.
  if (r.RunTime >= r.MinTime && std::fabs(Wrap180(w - Angle)) - step <= aim) {
    Angle = w;
    return SwitchNow(EState::OEff_ChaseMove_EState_Atk, delta);
  }
  Angle += step * r.Dir;
  // Keeps the heading from 0 up to 360: 370 becomes 10 and -10 becomes 350.
  Angle = Angle - 360.0f * std::floor(Angle / 360.0f);
  NowSpeed = Toward(NowSpeed, r.MoveSpeed(), Thrust() * delta);
  MoveAlong(delta);
}

// --- hits --------------------------------------------------------------------------------------

int OEff_ChaseMove::CheckTrigger_Move(engine::Vec3 start) {
  if (!IsUseTrigger) return 0;
  CheckTrigger_Line(start, GetPosition());
  // Works on a copy, so a handler that triggers another check cannot change the list during the
  // loop.
  const std::vector<BattleObjBase*> found = GetTriggerResult();
  const std::uint64_t serial = UseSerial();
  bool touched = false;
  for (BattleObjBase* obj : found) {
    if (!StillPlaying(serial)) return static_cast<int>(found.size());
    // The chase target goes to its own handler. Others are handled here only without a path
    // radius; with one, PathCheck reports them.
    if (obj == m_Target.Get()) {
      OnTrigger(obj, &TargetTriggerCB);
      touched = true;
    } else if (MoveTriggerArea <= 0.0f) {
      OnTrigger(obj, &MoveTriggerCB);
    }
  }
  if (!StillPlaying(serial)) return static_cast<int>(found.size());
  PathCheck();
  // Removal waits until the path check is done, so enemies around the last point still reach their
  // handler.
  if (touched && StillPlaying(serial)) Remove();
  return static_cast<int>(found.size());
}

void OEff_ChaseMove::PathCheck() {
  if (!MoveTriggerCB || MoveTriggerArea <= 0.0f) return;
  OMap* map = Map();
  if (map == nullptr) return;
  const std::uint64_t serial = UseSerial();
  for (BattleObjBase* e : map->GetPlayEnemys<BattleObjBase>(GetPosition(), MoveTriggerArea, true, false)) {
    if (!StillPlaying(serial)) return;
    if (e == m_Target.Get()) continue;
    if (std::find(MoveTriggerPass.begin(), MoveTriggerPass.end(), e) != MoveTriggerPass.end()) continue;
    // Listed before its handler runs, so an enemy that ends inside the handler finds its entry and
    // takes it out.
    AddMoveTriggerPass(e);
    OnTrigger(e, &MoveTriggerCB);
  }
}

void OEff_ChaseMove::AddMoveTriggerPass(BattleObjBase* e) {
  const engine::Ref<OEff_ChaseMove> self(this);
  const std::uint64_t serial = UseSerial();
  MoveTriggerPass.push_back(e);
  // The two lists share their indexes: entries are added, erased and cleared in pairs, and the end
  // notice relies on this to drop the right subscription.
  m_MoveTriggerPassIds.emplace_back(engine::Ref<BattleObjBase>(e), e->SetEndCB([self, serial](BattleObjBase* ended) {
    OEff_ChaseMove* m = self.Get();
    if (m == nullptr || m->UseSerial() != serial) return;
    for (std::size_t i = 0; i < m->MoveTriggerPass.size(); ++i) {
      if (m->MoveTriggerPass[i] != ended) continue;
      m->MoveTriggerPass.erase(m->MoveTriggerPass.begin() + static_cast<std::ptrdiff_t>(i));
      m->m_MoveTriggerPassIds.erase(m->m_MoveTriggerPassIds.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }));
}

void OEff_ChaseMove::ClearMoveTriggerPass() {
  // Unsubscribes through the checkable references, because the raw pointers in MoveTriggerPass
  // cannot tell whether their enemy still exists.
  for (auto& [e, id] : m_MoveTriggerPassIds)
    if (BattleObjBase* obj = e.Get()) obj->RemoveEndCB(id);
  MoveTriggerPass.clear();
  m_MoveTriggerPassIds.clear();
}
