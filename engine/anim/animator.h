#pragma once
// Runtime of a state-machine animator: parameter values, per-layer current state and transition,
// clip events dispatched to named handlers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace engine::anim {

/// What a layer plays: the answer to "current state" and "next state" queries.
struct AnimatorStateInfo {
  std::string name;            ///< empty when there is no such state (no next state outside a transition)
  int shortNameHash = 0;
  float normalizedTime = 0.0F;  ///< seconds in the state / length; grows past 1 (integer part = passes)
  float length = 0.0F;          ///< clip length in seconds (1 for an empty state)
  float speed = 1.0F;
  bool loop = false;
  /// True for this state name.
  [[nodiscard]] bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// An animator instance. Update(dt) advances it: time, clip events, transitions. Nothing moves
/// without Update, so tests and scrubbing screens drive it frame by frame.
class Animator {
 public:
  using EventHandler = std::function<void(const AnimationEvent&)>;
  /// Handle of an event handler, for removal.
  using HandlerId = std::uint32_t;

  Animator() = default;
  /// Animator for a controller; every layer starts in its default state at time 0.
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  /// Swaps the controller and resets parameters and layers.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// The controller, or null.
  [[nodiscard]] const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  /// Fires a trigger; it stays set until a transition consumes it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  /// Clears a trigger.
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  /// Clears every trigger.
  void ResetAllTriggers();
  /// Parameter setters and getters; unknown names or wrong types are ignored (getters give 0/false).
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  /// Whether a parameter of that name (and, if given, that type) exists.
  [[nodiscard]] bool HasParameter(std::string_view name) const;
  [[nodiscard]] bool HasParameter(std::string_view name, AnimatorParameterType type) const;
  /// Whether a trigger is set now.
  [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

  /// Speed factor of the whole animator (0 freezes it).
  float speed = 1.0F;

  /// Jumps `layer` to a state at a normalised time (0 = from the start), ending any transition.
  /// An empty name keeps the current state (scrubbing). False when the state or layer is unknown.
  bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0F);
  /// Play at a time in seconds.
  bool PlayInFixedTime(std::string_view state, int layer, float seconds);
  /// Starts a cross-fade of `duration` seconds to a state.
  bool CrossFade(std::string_view state, float duration, int layer = 0);

  /// Advances by dt × speed: state times, clip events (to the handlers), finished transitions,
  /// then the first transition whose conditions hold. dt = 0 still takes due transitions.
  void Update(float dt);

  /// Number of layers.
  [[nodiscard]] int LayerCount() const { return static_cast<int>(layers_.size()); }
  /// Layer index by name, -1 when missing.
  [[nodiscard]] int GetLayerIndex(std::string_view name) const;
  /// Layer weights (layer 0 is always 1).
  [[nodiscard]] float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  /// State playing on a layer (the source while in a transition). Empty for an unknown layer.
  [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  /// Target state of a running transition; empty otherwise.
  [[nodiscard]] AnimatorStateInfo GetNextStateInfo(int layer) const;
  /// True while the layer cross-fades.
  [[nodiscard]] bool IsInTransition(int layer) const;
  /// The controller's clips (names and lengths); empty without a controller.
  [[nodiscard]] const std::vector<AnimationClip>& Clips() const;

  /// Registers a handler for clip events naming `functionName`.
  HandlerId AddEventHandler(std::string functionName, EventHandler handler);
  /// Removes a handler; unknown ids are ignored.
  void RemoveEventHandler(HandlerId id);

 private:
  struct Value {
    float f = 0.0F;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = 0;
    float time = 0.0F;  ///< seconds in the state (speed applied)
    float eventTime = -1.0F;  ///< state time up to which clip events were fired; -1 so time-0 ones fire
    int next = -1;      ///< target of a running transition
    float nextTime = 0.0F;
    float nextEventTime = -1.0F;
    float transitionDuration = 0.0F;
    float transitionElapsed = 0.0F;
    float weight = 1.0F;
  };
  struct Handler {
    HandlerId id;
    std::string function;
    EventHandler fn;
  };

  [[nodiscard]] const AnimatorState& StateOf(int layer, int state) const;
  [[nodiscard]] float LengthOf(const AnimatorState& state) const;
  [[nodiscard]] bool LoopsOf(const AnimatorState& state) const;
  [[nodiscard]] AnimatorStateInfo Info(int layer, int state, float time) const;
  void FireEvents(const AnimatorState& state, float from, float to);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void StartTransition(int layer, const AnimatorTransition& t);
  bool TryTransitions(int layer, float prevTime);
  Value* Find(std::string_view name, AnimatorParameterType type);
  const Value* Find(std::string_view name, AnimatorParameterType type) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<LayerState> layers_;
  std::vector<Handler> handlers_;
  HandlerId nextHandler_ = 1;
  int firing_ = 0;  ///< depth of event dispatch; removals wait until it is 0
};

}  // namespace engine::anim
