#pragma once
// Behaviour attached to a scene object, with the engine's lifecycle hooks.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class Object;
class Time;
class Component;

namespace detail {
/// Whether any of the three frame hooks (given as the types of &T::Update, &T::LateUpdate and
/// &T::OnApplicationPause) is declared below Component.
template <typename U, typename L, typename P>
constexpr bool OverridesFrameHooks() {
  return !std::is_same_v<U, void (Component::*)()> || !std::is_same_v<L, void (Component::*)()> ||
         !std::is_same_v<P, void (Component::*)(bool)>;
}
}  // namespace detail

/// Declares a component's type name (used by templates and the registry):
///   class Spinner : public engine::Component { BUNKER_COMPONENT(Spinner) ... };
/// It also tells the engine whether the type has per-frame hooks at all (see UsesFrameHooks).
#define BUNKER_COMPONENT(TypeIdent)                                                                  \
 public:                                                                                             \
  static constexpr const char* kTypeName = #TypeIdent;                                               \
  const char* TypeName() const override { return kTypeName; }                                        \
  bool UsesFrameHooks() const override {                                                             \
    /* A subclass without its own declaration answers for itself: always called. */                  \
    return typeid(*this) != typeid(TypeIdent) ||                                                     \
           ::engine::detail::OverridesFrameHooks<decltype(&TypeIdent::Update), decltype(&TypeIdent::LateUpdate), \
                                                 decltype(&TypeIdent::OnApplicationPause)>();       \
  }                                                                                                  \
  bool UsesLateUpdate() const override {                                                             \
    return typeid(*this) != typeid(TypeIdent) ||                                                     \
           !std::is_same_v<decltype(&TypeIdent::LateUpdate), void (::engine::Component::*)()>;      \
  }                                                                                                  \
                                                                                                     \
 private:

/// Base of every behaviour on an object. Lifecycle, in order:
/// Awake (once, when the object is first active), OnEnable (each time it becomes active and
/// enabled), Start (once, before its first Update, in the frame after it was enabled at the
/// latest), Update / LateUpdate (each frame while active and enabled), OnDisable, OnDestroy
/// (once, at the end of the frame of the Destroy call, only if Awake ran).
/// What the frame loop reads of a component (its flags, object and clock) lies in its first 64
/// bytes, with room there for a few members of its own type; a component starts a cache line, so
/// they are one line.
class alignas(64) Component {
public:
  /// A component not yet on an object (AddComponent puts it on one).
  Component() = default;
  /// Ends the component's routines.
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// Name of the component type, as templates and the registry know it.
  virtual const char* TypeName() const { return "Component"; }
  /// Whether the engine must call Update, LateUpdate and OnApplicationPause: only components
  /// that have one are on the engine's frame list (thousands of battle shapes and shots have
  /// none). Types declared with BUNKER_COMPONENT answer from their declarations.
  virtual bool UsesFrameHooks() const { return true; }
  /// Whether the engine must call LateUpdate: only those components are on the engine's late
  /// list (most per-frame components have an Update alone). Implies UsesFrameHooks.
  virtual bool UsesLateUpdate() const { return true; }

  /// The object this component is on.
  Object* GetObject() const { return object_; }
  /// The engine of that object.
  Engine& GetEngine() const;
  /// The engine's frame clock (read by most per-frame hooks: kept at hand).
  const Time& GetTime() const { return *time_; }

  /// Enabled flag of the component itself.
  bool Enabled() const { return enabled_; }
  /// Enables or disables; disabling calls OnDisable and ends this component's routines.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy (OnEnable has run).
  bool IsActiveAndEnabled() const { return on_; }
  /// True once Destroy was asked for this component or its object.
  bool IsDestroying() const;

  /// Starts a routine owned by this component; its first step runs now. Refused (returns 0,
  /// logs a warning) while the component is disabled, its object inactive or being destroyed.
  RoutineId StartRoutine(Routine routine);
  /// Stops one routine of this component; the rest of its body never runs.
  void StopRoutine(RoutineId id);
  /// Stops every routine of this component.
  void StopAllRoutines();
  /// True while the routine runs.
  bool IsRoutineRunning(RoutineId id) const;

  /// Shorthands for the same calls on the object.
  template <typename T>
  T* GetComponent() const;

  /// Handle support (see Ref).
  const std::shared_ptr<detail::LifeToken>& GetLifeToken() const { return life_; }

protected:
  /// Once, when the object is first active in the hierarchy (even if this component is disabled).
  virtual void Awake() {}
  /// Each time the component becomes enabled and active.
  virtual void OnEnable() {}
  /// Once, before the first Update.
  virtual void Start() {}
  /// Each frame, in the order components were enabled.
  virtual void Update() {}
  /// Each frame after all updates, routines and tweens.
  virtual void LateUpdate() {}
  /// Each time the component stops being enabled and active.
  virtual void OnDisable() {}
  /// Once, when the component or its object is destroyed (only if Awake ran).
  virtual void OnDestroy() {}
  /// The app goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
  friend class Object;
  friend class Engine;

  void Attach(Object* object);
  /// Brings the hooks up to date with the object's and the flag's state.
  void Refresh();
  void RunAwake();
  void TurnOn();
  void TurnOff();
  void RunDestroy();

  Object* object_ = nullptr;
  const Time* time_ = nullptr;  // the clock of object_'s engine
  std::int32_t updateSlot_ = -1;  // index in the engine's update list while on
  std::int32_t lateSlot_ = -1;    // index in the engine's late list while on (when it has a LateUpdate)
  std::shared_ptr<detail::LifeToken> life_ = std::make_shared<detail::LifeToken>();
  std::uint64_t routineOwner_ = 0;
  // One byte of flags, so that the members of a derived type start within the first 64 bytes.
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool on_ : 1 = false;
  bool started_ : 1 = false;
  bool destroying_ : 1 = false;
  bool destroyed_ : 1 = false;
};

}  // namespace engine
