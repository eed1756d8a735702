#pragma once
// Registers the animation components with the templates (factories and field lists).

namespace engine {
class Templates;
}

namespace engine::anim {

/// AnimationLibrary, SkeletonAnimation, SkeletonGraphic, SkeletonShadow, BoneFollower,
/// AnimatorComponent, SpriteFrameAnimator.
void RegisterAnimComponents(Templates& templates);

}  // namespace engine::anim
