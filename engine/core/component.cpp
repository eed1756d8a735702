#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/hook_guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// The frame loop's part of a component leaves room in its first 64 bytes for a few members of a
// small per-frame type of its own.
static_assert(sizeof(Component) == 64);

Component::~Component() { life_->alive = false; }

Engine& Component::GetEngine() const { return object_->GetEngine(); }


bool Component::IsDestroying() const {
  return destroying_ || destroyed_ || (object_ != nullptr && object_->IsDestroying());
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Refresh();
}

void Component::Attach(Object* object) {
  object_ = object;
  time_ = object != nullptr ? &object->GetEngine().GetTime() : nullptr;
}

void Component::Refresh() {
  if (destroyed_ || object_ == nullptr) return;
  const bool active = object_->ActiveInHierarchy();
  if (active && (!awoken_ || (enabled_ && !on_))) {
    // While a tree is being built, its hooks wait until the whole tree exists.
    if (GetEngine().QueueActivation(this)) return;
  }
  if (active && !awoken_) RunAwake();
  if (destroyed_) return;
  // Awake may have changed the object or the flag: decide again.
  const bool wantOn = object_->ActiveInHierarchy() && enabled_;
  if (wantOn && !on_) {
    TurnOn();
  } else if (!wantOn && on_) {
    TurnOff();
  }
}

void Component::RunAwake() {
  awoken_ = true;
  detail::RunHook(this, "Awake", [this] { Awake(); });
}

void Component::TurnOn() {
  on_ = true;
  Engine& engine = GetEngine();
  if (UsesFrameHooks()) engine.Subscribe(this);
  if (!started_) engine.QueueStart(this);
  detail::RunHook(this, "OnEnable", [this] { OnEnable(); });
}

void Component::TurnOff() {
  on_ = false;
  // Most components switched off (pooled shots, their colliders) never had a place in the list.
  if (updateSlot_ >= 0) GetEngine().Unsubscribe(this);
  detail::RunHook(this, "OnDisable", [this] { OnDisable(); });
  // After OnDisable, so that a routine it starts ends too.
  StopAllRoutines();
}

void Component::RunDestroy() {
  if (destroyed_) return;
  destroying_ = true;
  if (on_) TurnOff();
  destroyed_ = true;
  StopAllRoutines();
  if (awoken_) detail::RunHook(this, "OnDestroy", [this] { OnDestroy(); });
  StopAllRoutines();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (destroyed_ || object_ == nullptr || !enabled_ || !object_->ActiveInHierarchy()) {
    Log::Warn("[Routine] {} on '{}' cannot start a routine while disabled or inactive", TypeName(),
              object_ != nullptr ? object_->Name() : std::string("?"));
    return 0;
  }
  RoutineScheduler& scheduler = GetEngine().Routines();
  if (routineOwner_ == 0) routineOwner_ = scheduler.NewOwnerId();
  return scheduler.Start(routineOwner_, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (routineOwner_ == 0 || object_ == nullptr || id == 0) return;
  GetEngine().Routines().Stop(id, routineOwner_);
}

void Component::StopAllRoutines() {
  if (routineOwner_ == 0 || object_ == nullptr) return;
  GetEngine().Routines().StopAll(routineOwner_);
}

bool Component::IsRoutineRunning(RoutineId id) const {
  if (routineOwner_ == 0 || object_ == nullptr) return false;
  return object_->GetEngine().Routines().IsRunning(id);
}

}  // namespace engine
