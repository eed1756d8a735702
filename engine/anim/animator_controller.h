#pragma once
// Description of a state-machine animator, read from JSON (a controller file, or the "controller"
// value of a template's Animator): parameters, clips with lengths and events, layers of states and
// the transitions between them.
//
// Form:
//   {"parameters": [{"name": "Appear", "type": "Trigger|Bool|Int|Float", "default": 0}],
//    "clips": [{"name": "Card_Appear", "length": 0.5, "loop": false,
//               "events": [{"time": 0.5, "function": "AnimEndCB", "int": 0, "float": 0, "string": ""}]}],
//    "layers": [{"name": "Base", "default": "Idle", "weight": 1,
//      "states": [{"name": "Idle", "clip": "Card_Idle", "speed": 1}],
//      "transitions": [{"from": "Any|<state>", "to": "Appear", "duration": 0.1 (seconds), "offset": 0,
//                       "exitTime": 1.0 (normalised; absent: no exit time), "canTransitionToSelf": false,
//                       "conditions": [{"param": "Appear", "mode": "If|IfNot|Greater|Less|Equals|NotEqual",
//                                       "threshold": 0}]}]}]}
// A transition needs an exit time or a condition. Transitions from any state are tried first.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

/// Kind of an animator parameter. Numeric values as the game's tools number them.
enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

/// Name of a parameter type ("Float", "Int", "Bool", "Trigger").
const char* ToString(AnimatorParameterType type);
/// Parses a parameter type name, case-insensitively; false when unknown.
bool ParseAnimatorParameterType(std::string_view text, AnimatorParameterType& out);

/// A declared parameter with its default value.
struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0F;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// An event placed in a clip: at `time` seconds it calls the handlers registered for `functionName`.
struct AnimationEvent {
  std::string functionName;
  float time = 0.0F;
  int intParameter = 0;
  float floatParameter = 0.0F;
  std::string stringParameter;
};

/// A clip: length in seconds, loop flag, events sorted by time.
struct AnimationClip {
  std::string name;
  float length = 1.0F;
  bool loop = false;
  std::vector<AnimationEvent> events;
};

/// How a condition tests its parameter.
enum class ConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

/// One condition of a transition.
struct TransitionCondition {
  int parameter = 0;  ///< index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0F;
};

/// A transition from a state (or from any state) to another.
struct AnimatorTransition {
  int from = -1;  ///< state index; -1 = any state
  int to = 0;
  float duration = 0.0F;  ///< seconds of cross-fade
  float offset = 0.0F;    ///< normalised time the target state starts at
  bool hasExitTime = false;
  float exitTime = 1.0F;  ///< normalised time of the source state
  bool canTransitionToSelf = false;  ///< any-state transitions only
  std::vector<TransitionCondition> conditions;
};

/// A state: plays one clip at a speed.
struct AnimatorState {
  std::string name;
  int hash = 0;
  int clip = -1;  ///< index into the controller's clips; -1: an empty state of length 1 s
  float speed = 1.0F;
};

/// A layer: its own state machine.
struct AnimatorLayer {
  std::string name;
  float weight = 1.0F;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// State index by name, -1 when missing.
  [[nodiscard]] int FindState(std::string_view stateName) const;
};

class AnimatorController;

/// Outcome of reading a controller: the controller or an error text.
struct AnimatorControllerLoadResult {
  std::shared_ptr<const AnimatorController> controller;
  std::string error;
  [[nodiscard]] bool Ok() const { return controller != nullptr; }
};

/// Immutable controller shared by all animators using it.
class AnimatorController {
 public:
  /// Reads a controller from JSON text; `source` names it in error texts.
  static AnimatorControllerLoadResult Parse(std::string_view json, std::string_view source);

  /// Parameters in declared order.
  [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  /// Clips in declared order.
  [[nodiscard]] const std::vector<AnimationClip>& Clips() const { return clips_; }
  /// Layers, layer 0 first.
  [[nodiscard]] const std::vector<AnimatorLayer>& Layers() const { return layers_; }
  /// Parameter index by name, -1 when missing.
  [[nodiscard]] int FindParameter(std::string_view name) const;
  /// Parameter index by hash, -1 when missing.
  [[nodiscard]] int FindParameter(int hash) const;
  /// Clip index by name, -1 when missing.
  [[nodiscard]] int FindClip(std::string_view name) const;

 private:
  friend class AnimatorControllerReader;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorLayer> layers_;
};

/// Hash of a state or parameter name (32-bit FNV-1a), stable across runs.
int AnimatorStringToHash(std::string_view name);

}  // namespace engine::anim
