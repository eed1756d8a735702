#pragma once
// The animator and the flip-book animator as scene components.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/sprite_frame_animation.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace engine::anim {

/// A controller written inside a template (the "controller" field of an AnimatorComponent).
struct InlineAnimatorController {
  std::shared_ptr<const AnimatorController> controller;
  /// Reads the controller JSON; the error names the fault.
  static bool FromJson(const nlohmann::json& j, InlineAnimatorController& out, std::string& error);
  /// Null: the template form does not round-trip a parsed controller.
  [[nodiscard]] nlohmann::json ToJson() const { return nullptr; }
};

/// An Animator on an object, stepped every frame (game time, or real time for screens that run
/// while the battle is paused). The controller comes from the animation library by name, or is
/// set by code, or written inline in the template.
class AnimatorComponent : public Component {
  BUNKER_COMPONENT(AnimatorComponent)
 public:
  std::string controllerName;   ///< file name in the library ("Card"); empty: set by code
  bool useUnscaledTime = true;  ///< screens animate while the game's time is stopped

  /// The runtime (parameters, states, events).
  Animator animator;

  /// Shorthands for the runtime.
  void SetTrigger(std::string_view name) { animator.SetTrigger(name); }
  void ResetTrigger(std::string_view name) { animator.ResetTrigger(name); }
  bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0F) {
    return animator.Play(state, layer, normalizedTime);
  }
  /// Advances by dt by hand (a zero step applies a state just set).
  void AdvanceBy(float dt) { animator.Update(dt); }

  /// Template fields.
  static void DescribeFields(auto& f) {
    f.Field("controllerName", &AnimatorComponent::controllerName);
    f.Field("useUnscaledTime", &AnimatorComponent::useUnscaledTime);
    f.Field("speed", &AnimatorComponent::speed_);
    f.Field("controller", &AnimatorComponent::inline_);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float speed_ = 1.0F;  ///< template speed, copied at Awake
  InlineAnimatorController inline_;
};

/// Shows flip-book clips on a SpriteRenderer of the same object, stepping each frame with game
/// time unless `manualUpdate` (enemies step it themselves with their speed-scaled time).
class SpriteFrameAnimator : public Component {
  BUNKER_COMPONENT(SpriteFrameAnimator)
 public:
  std::vector<SpriteAnimClip> clips;  ///< set by code or template (names, frames, timing)
  bool manualUpdate = false;
  SpriteFrameAnimation player;

  /// Plays a clip by name; false when there is none.
  bool Play(std::string_view clipName);
  /// Steps by dt and shows the frame.
  void Advance(float dt);

  static void DescribeFields(auto& f) {
    f.Field("manualUpdate", &SpriteFrameAnimator::manualUpdate);
    f.Field("clips", &SpriteFrameAnimator::clips);
  }

 protected:
  void Update() override;

 private:
  void Show();
};

}  // namespace engine::anim
