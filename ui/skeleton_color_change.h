#pragma once
// Holds a tint for one skeleton and forces it onto the skeleton after every local animation
// update, so the animation cannot overwrite it; it can also fade the tint to a target over a time
// of game time (a paused game holds the fade). Heroes fade in with it when they appear.
#include "core/managers/obj_mng.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/routine.h"

class SkeletonColorChange : public ObjMng {
  BUNKER_COMPONENT(SkeletonColorChange)
public:
  engine::anim::SkeletonAnimation* skeletonComponent = nullptr;  ///< the skeleton tinted (found when empty)
  engine::render::Color color{1.0f, 1.0f, 1.0f, 1.0f};                    ///< the tint

  static void DescribeFields(auto& f) {
    f.Field("skeletonComponent", &SkeletonColorChange::skeletonComponent);
    f.Field("color", &SkeletonColorChange::color);
  }

  /// Sets the tint as given (no limiting).
  void SetColor(engine::render::Color c) { color = c; }
  /// The tint.
  engine::render::Color GetColor() const { return color; }
  /// Sets the alpha, limited to 0..1.
  void SetAlpha(float a);
  /// The alpha.
  float GetAlpha() const { return color.a; }
  /// Fades the alpha to `to` (limited to 0..1) over `duration` seconds.
  void FadeAlpha(float to, float duration);
  /// Fades the whole tint; at once when `duration` <= 0 or while switched off.
  void FadeTo(engine::render::Color target, float duration);
  /// Stops a running fade where it is.
  void StopFade();
  /// Takes the object's skeleton component.
  void AutoFind();
  /// Whether a fade runs.
  bool IsFading() const { return fadeRoutine != 0; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  engine::Routine Fade(engine::render::Color from, engine::render::Color to, float duration);

  engine::RoutineId fadeRoutine = 0;
  engine::anim::SkeletonAnimation::HookId hook = 0;
  bool subscribed = false;
};
