/*
 * Keeps one tint that the setters and the fade routine write and a skeleton hook reads, so a
 * change shows at the skeleton's next local update. OnEnable adds the hook and OnDisable removes
 * it. At most one fade is tracked, by fadeRoutine.
 */
#include "ui/skeleton_color_change.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/time.h"

using engine::render::Color;

void SkeletonColorChange::AutoFind() {
  skeletonComponent = GetObject()->GetComponent<engine::anim::SkeletonAnimation>();
}

void SkeletonColorChange::Awake() {
  if (skeletonComponent == nullptr) AutoFind();
}

void SkeletonColorChange::OnEnable() {
  // A second hook would overwrite the single stored id and could no longer be removed.
  if (subscribed) return;
  if (skeletonComponent == nullptr) AutoFind();
  if (skeletonComponent == nullptr) return;
  hook = skeletonComponent->AddHook(engine::anim::SkeletonUpdateStage::UpdateLocal,
                                    [this](engine::anim::SkeletonAnimation& s) { s.SetColor(color); });
  subscribed = true;
}

void SkeletonColorChange::OnDisable() {
  // The hook captures this component, so it must not stay on the skeleton after the switch-off.
  if (subscribed && skeletonComponent != nullptr) skeletonComponent->RemoveHook(hook);
  subscribed = false;
  // The engine ends this component's routines when it is switched off; the fade is gone.
  fadeRoutine = 0;
}

void SkeletonColorChange::SetAlpha(float a) { color.a = std::clamp(a, 0.0f, 1.0f); }

void SkeletonColorChange::FadeAlpha(float to, float duration) {
  FadeTo(Color{color.r, color.g, color.b, std::clamp(to, 0.0f, 1.0f)}, duration);
}

void SkeletonColorChange::StopFade() {
  if (fadeRoutine != 0) StopRoutine(fadeRoutine);
  fadeRoutine = 0;
}

void SkeletonColorChange::FadeTo(Color target, float duration) {
  StopFade();
  if (duration <= 0.0f || !IsActiveAndEnabled()) {
    color = target;
    return;
  }
  // Starts from the current tint, so a fade that replaces another goes on without a jump.
  fadeRoutine = StartRoutine(Fade(color, target, duration));
}

engine::Routine SkeletonColorChange::Fade(Color from, Color to, float duration) {
  float t = 0.0f;
  while (t < duration) {
    t += GetTime().DeltaTime();
    // The last frame usually overshoots: t = 0.52 of 0.5 s gives 1.04, held at 1.
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    color = Color{from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                  from.a + (to.a - from.a) * k};
    co_await engine::NextFrame{};
  }
  color = to;
  fadeRoutine = 0;
}
