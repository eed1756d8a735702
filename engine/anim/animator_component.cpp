/*
 * Connects the two animation runtimes to scene objects. Awake settles which controller an animator
 * runs and copies the template speed into it; frame time then drives the stepping, for the
 * flip-book only while manualUpdate is off. The flip-book side hands its player's current sprite
 * to the renderer whenever a clip starts or advances.
 */
#include "engine/anim/animator_component.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace engine::anim {

bool InlineAnimatorController::FromJson(const nlohmann::json& j, InlineAnimatorController& out, std::string& error) {
  // Null counts as success and clears the controller, so what ToJson writes reads back without
  // error.
  if (j.is_null()) {
    out.controller = nullptr;
    return true;
  }
  auto loaded = AnimatorController::Parse(j.dump(), "inline controller");
  if (!loaded.Ok()) {
    error = loaded.error;
    return false;
  }
  out.controller = std::move(loaded.controller);
  return true;
}

void AnimatorComponent::Awake() {
  animator.speed = speed_;
  // A controller set by code before Awake wins over the inline one, which in turn wins over the
  // library name.
  if (!animator.Controller() && inline_.controller) animator.SetController(inline_.controller);
  if (animator.Controller() || controllerName.empty()) return;
  AnimationLibrary* library = AnimationLibrary::Find(GetEngine());
  if (library == nullptr) {
    Log::Error("[Animator] {}: no animation library to load \"{}\" from", GetObject()->Name(), controllerName);
    return;
  }
  if (auto controller = library->GetController(controllerName)) animator.SetController(std::move(controller));
}

void AnimatorComponent::Update() {
  animator.Update(useUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime());
}

bool SpriteFrameAnimator::Play(std::string_view clipName) {
  for (const SpriteAnimClip& clip : clips) {
    if (clip.name == clipName) {
      player.Play(clip);
      Show();
      return true;
    }
  }
  return false;
}

void SpriteFrameAnimator::Advance(float dt) {
  player.Update(dt);
  Show();
}

void SpriteFrameAnimator::Update() {
  if (!manualUpdate) Advance(GetTime().DeltaTime());
}

void SpriteFrameAnimator::Show() {
  // Without an owning object the player still advances; only the display is skipped.
  if (GetObject() == nullptr) return;
  if (auto* sprite = GetObject()->GetComponent<render::SpriteRenderer>()) sprite->sprite = player.CurrentSprite();
}

}  // namespace engine::anim
