/*
 * Stretches a line from a start point, which may follow a scene object, to an end that travels to
 * an enemy or a fixed point and then stays on it. StateChange picks whether Proc moves or holds
 * the end and reports each state to StateChangeCB, where an owner can choose the next target or
 * add branches. Branches are further OEff_Tree effects starting at this one's end; they go when
 * this one travels again, is set up again or ends. Effects are reused, so pointers to them are
 * paired with the use serial they had.
 */
#include "battle/effects/o_eff_tree.h"

#include <algorithm>

#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

using Math = Utile_Class_Math;

void OEff_Tree::SetData(const Args& args) {
  // Both calls need the previous use's target, branches and listener ids, so they come before the
  // fields are reset.
  UnhookTarget();
  ReflexInit();
  OEff::SetData(args);
  IntervalCB = nullptr;
  StateChangeCB = nullptr;
  MyTarget = TargetData{};
  StartTarget = engine::Ref<engine::Object>();
  StartGep = {};
  m_LastStart = GetPosition();
  MoveSPos = MoveEPos = m_LastStart;
  MoveTime = 0.0f;
  MoveMaxTime = 0.0f;
  State = EState::Normal;
  m_StepMove = true;
}

void OEff_Tree::OnPlay() {
  if (InUse(IntervalTime)) IntervalTime.Now = 0.0f;
  // StateChangeCB hears Move here, before the base start has run.
  StateChange(EState::Move);
  SetPosition(GetStartPos(), MoveEPos);
  OEff::OnPlay();
}

void OEff_Tree::OnEnd() {
  UnhookTarget();
  MyTarget = TargetData{};
  ReflexInit();
  OEff::OnEnd();
}

// --- ends --------------------------------------------------------------------------------------

engine::Vec3 OEff_Tree::GetStartPos() {
  // Once the source object is gone, the line keeps starting from the last point seen.
  if (engine::Object* o = StartTarget.Get()) m_LastStart = o->Position() + StartGep;
  return m_LastStart;
}

void OEff_Tree::SetStartPos(engine::Object* source, engine::Vec3 gap) {
  StartTarget = engine::Ref<engine::Object>(source);
  StartGep = gap;
  const engine::Vec3 s = GetStartPos();
  // The end goes back to the start, but MoveTime is left alone, so call this before SetTarget, as
  // Create_Reflextion does.
  MoveSPos = MoveEPos = s;
  SetPosition(s, MoveEPos);
}

void OEff_Tree::SetPosition(engine::Vec3 s, engine::Vec3 e) {
  BattleObjBase::SetPosition(s);
  const engine::Vec3 d = e - s;
  const float length = d.Length();
  if (engine::Object* obj = GetObject()) {
    // A line of no length has no direction and keeps its former rotation.
    if (d.SqrLength() > 0.0f) obj->SetRotation(Math::GetAngle_Z(s, e));
  }
  if (engine::render::SpriteRenderer* line = Line.Get()) {
    // The sprite is stretched about its middle, so it is shifted by half: a length of 4 puts its
    // centre 2 up the object's own y axis.
    line->spriteSize = {line->spriteSize.x, length};
    line->size = {line->size.x, length};
    if (engine::Object* lo = line->GetObject()) lo->SetLocalPosition({0.0f, length * 0.5f, 0.0f});
  }
  if (engine::Object* end = EndEff.Get()) end->SetPosition(e);
}

// --- targets -----------------------------------------------------------------------------------

engine::Vec3 OEff_Tree::GetTargetPos() {
  if (MyTarget.Target != nullptr) MyTarget.TargetPos = MyTarget.Target->GetOffsetPosition();
  return MyTarget.TargetPos;
}

void OEff_Tree::UnhookTarget() {
  // The id belongs to the current target, so this must run before MyTarget changes.
  if (MyTarget.Target != nullptr && m_TargetEndId != 0) MyTarget.Target->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
}

void OEff_Tree::SetTarget(OEnemy* target, float movetime) {
  // Naming the current target again does not restart the travel. MoveSPos is not touched below
  // either: after a hold it lies on the old target, so the end travels on from there.
  if (target == nullptr || target == MyTarget.Target) return;
  UnhookTarget();
  MyTarget.SetTarget(target);
  MyTarget.TargetPos = target->GetOffsetPosition();
  MoveMaxTime = movetime;
  MoveTime = 0.0f;
  const engine::Ref<OEff_Tree> self(this);
  const std::uint64_t serial = UseSerial();
  // The enemy can outlast this use of the effect; the serial drops a call meant for an earlier
  // use.
  m_TargetEndId = target->SetEndCB([self, serial](BattleObjBase* t) {
    OEff_Tree* link = self.Get();
    if (link != nullptr && link->UseSerial() == serial) link->SetTargetEnd(t);
  });
  StateChange(EState::Move);
}

void OEff_Tree::SetTarget(engine::Vec3 point, float movetime) {
  UnhookTarget();
  MyTarget.SetTarget(nullptr);
  MyTarget.TargetPos = point;
  MoveMaxTime = movetime;
  MoveTime = 0.0f;
  StateChange(EState::Move);
}

void OEff_Tree::SetTargetEnd(BattleObjBase* target) {
  if (target != MyTarget.Target) return;
  // The enemy's list of subscribers is already running: nothing to take off.
  m_TargetEndId = 0;
  // The last position is kept before the pointer is dropped, so the end stays aimed at where the
  // enemy was.
  MyTarget.TargetPos = MyTarget.Target->GetOffsetPosition();
  MyTarget.SetTarget(nullptr);
}

// --- states and steps --------------------------------------------------------------------------

void OEff_Tree::StateChange(EState state) {
  switch (state) {
    case EState::Normal:
    case EState::Reflex:
      m_StepMove = false;
      break;
    case EState::Move:
      ReflexInit();
      m_StepMove = true;
      break;
    // The current step goes on while a target is sought; only a later SetTarget changes it.
    case EState::SearchTarget:
      break;
  }
  State = state;
  // State and step are already set, so the callback may call SetTarget and change state again from
  // within; a copy runs in case it replaces StateChangeCB.
  if (StateChangeCB) {
    StateCallback cb = StateChangeCB;
    cb(this, state);
  }
}

void OEff_Tree::Proc(float deltatime, float runtime) {
  (void)runtime;
  if (m_StepMove)
    Proc_Move(deltatime);
  else
    Proc_Hold();
}

void OEff_Tree::Proc_Move(float deltatime) {
  MoveTime += deltatime;
  const engine::Vec3 target = GetTargetPos();
  const engine::Vec3 start = GetStartPos();
  // The step is the whole travel's speed times the time since the travel began: it grows every
  // frame, so the end gets there sooner than an even glide would.
  MoveEPos = Math::MoveTowords(MoveEPos, MoveSPos, target, MoveTime, MoveMaxTime);
  // The end can reach the target before the state changes: 10 units in 1 s at 0.1 s frames give
  // steps of 1, 2, 3 and 4, so it is there after 0.4 s, yet Reflex waits for 1 s.
  const bool arrived = MoveTime >= MoveMaxTime || (MoveSPos - target).SqrLength() == 0.0f;
  if (arrived) MoveEPos = target;
  SetPosition(start, MoveEPos);
  if (arrived) StateChange(EState::Reflex);
}

void OEff_Tree::Proc_Hold() {
  const engine::Vec3 target = GetTargetPos();
  MoveEPos = target;
  // The next travel begins where the end is held now.
  MoveSPos = target;
  SetPosition(GetStartPos(), target);
}

void OEff_Tree::CheckInterval(float deltatime) {
  if (!IsPlay || !InUse(IntervalTime)) return;
  // Without a casting time, no period runs in the frame that uses up EndTime, such as 0.01 s left
  // in a frame of 0.016 s.
  if (GetCastingTime() == nullptr && EndTime.IsUse() && Math::CheckBelowZero(EndTime.Now - deltatime)) return;
  const std::uint64_t serial = UseSerial();
  RunPeriods(IntervalTime, deltatime, [&] {
    OEnemy* t = MyTarget.Target;
    OMap* map = Map();
    // A target outside the map's area counts as lost too. The callback may pick another or end
    // this effect, hence the check after it.
    if (t == nullptr || t->IsDie() || (map != nullptr && !map->IsInArea(t->GetPosition()))) {
      StateChange(EState::SearchTarget);
      if (!StillPlaying(serial)) return false;
    }
    ++MyTarget.TargetCnt;
    for (std::size_t i = 0; i < ReflexChiled.size(); ++i) {
      if (ChildAlive(i)) ReflexChiled[i]->AddHitCnt();
    }
    if (IntervalCB) {
      IntervalCallback cb = IntervalCB;
      // The target is read again because the search may have changed it; it is null when none was
      // found.
      cb(this, MyTarget.Target, ReflexTargets);
    }
    return StillPlaying(serial);
  });
}

void OEff_Tree::Proc_Pull_Noraml(float deltatime) {
  if (!IsPlay || MyTarget.Target == nullptr || Pull == 0.0f) return;
  // The point passed is the line's start, not its end.
  MyTarget.Target->Set_Pull(GetPosition(), Pull * deltatime, 0.0f);
}

void OEff_Tree::SetIntervalMax(float time) {
  if (InUse(IntervalTime)) IntervalTime.Max = time;
}

void OEff_Tree::AddCastingTime_Ratio(float ratio) {
  if (IsPlay) AddCastingTime(GetMaxTime() * ratio);
}

// --- branches ----------------------------------------------------------------------------------

bool OEff_Tree::ChildAlive(std::size_t i) const {
  const OEff_Tree* c = ReflexChiled[i];
  // Both lists share their indexes, so entries are added and erased in pairs. A different serial
  // means the object now serves another use.
  return c != nullptr && c->IsPlay && c->UseSerial() == m_ChildSerials[i];
}

void OEff_Tree::Create_Reflextion(const std::vector<OEnemy*>& enemys, int cnt, float pull) {
  OMap* map = Map();
  const int n = std::clamp(cnt, 0, static_cast<int>(enemys.size()));
  // The list may be one of the map's or the owner's: copy the part we walk.
  const std::vector<OEnemy*> picks(enemys.begin(), enemys.begin() + n);
  const engine::Ref<OEff_Tree> self(this);
  const std::uint64_t serial = UseSerial();
  for (OEnemy* e : picks) {
    if (map == nullptr || e == nullptr || e->IsDie()) continue;
    OEff* eff = map->Load_Eff(EffName, Ele, UnitNo);
    auto* child = dynamic_cast<OEff_Tree*>(eff);
    if (child == nullptr) {
      // A loaded effect of another kind cannot be a branch and is removed rather than left on the
      // map.
      if (eff != nullptr) eff->Remove();
      continue;
    }
    child->SetCastingTime(0.0f);
    // Starting from the end effect's object lets the branch follow this line's moving end.
    child->SetStartPos(EndEff.Get() != nullptr ? EndEff.Get() : GetObject(), {});
    child->SetHitCntMode(TargetData::ECntMode::Init);
    child->SetTarget(e, MoveMaxTime);
    child->SetPull(pull);
    ReflexChiled.push_back(child);
    m_ChildSerials.push_back(child->UseSerial());
    // Several branches may share an enemy, but it is listed and subscribed to once.
    if (std::find(ReflexTargets.begin(), ReflexTargets.end(), e) == ReflexTargets.end()) {
      ReflexTargets.push_back(e);
      m_ReflexTargetIds.push_back(e->SetEndCB([self, serial](BattleObjBase* t) {
        OEff_Tree* link = self.Get();
        if (link != nullptr && link->UseSerial() == serial) link->OnReflexTargetEnd(t);
      }));
    }
    child->OnPlay();
  }
  // Normal holds the end; Move would call ReflexInit and remove the branches just made.
  StateChange(EState::Normal);
}

void OEff_Tree::ReflexInit() {
  std::vector<OEff_Tree*> children;
  // The lists are emptied first, so whatever a child's removal sets off finds no half-cleared
  // entries.
  children.swap(ReflexChiled);
  std::vector<std::uint64_t> serials;
  serials.swap(m_ChildSerials);
  for (std::size_t i = 0; i < children.size(); ++i) {
    OEff_Tree* c = children[i];
    if (c != nullptr && c->IsPlay && c->UseSerial() == serials[i]) c->Remove();
  }
  for (std::size_t i = 0; i < ReflexTargets.size(); ++i) ReflexTargets[i]->RemoveEndCB(m_ReflexTargetIds[i]);
  ReflexTargets.clear();
  m_ReflexTargetIds.clear();
}

void OEff_Tree::OnReflexTargetEnd(BattleObjBase* target) {
  for (std::size_t i = 0; i < ReflexTargets.size(); ++i) {
    if (ReflexTargets[i] != target) continue;
    ReflexTargets.erase(ReflexTargets.begin() + static_cast<std::ptrdiff_t>(i));
    m_ReflexTargetIds.erase(m_ReflexTargetIds.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // Walking backwards keeps the indexes still to come valid after an erase.
  for (std::size_t i = ReflexChiled.size(); i-- > 0;) {
    OEff_Tree* c = ReflexChiled[i];
    const bool alive = ChildAlive(i);
    // A null target counts as a match: the branch subscribed to the enemy before this effect did,
    // so its own SetTargetEnd may already have cleared it.
    if (alive && c->GetTarget() != nullptr && c->GetTarget() != target) continue;
    ReflexChiled.erase(ReflexChiled.begin() + static_cast<std::ptrdiff_t>(i));
    m_ChildSerials.erase(m_ChildSerials.begin() + static_cast<std::ptrdiff_t>(i));
    if (alive) c->Remove();
  }
}
