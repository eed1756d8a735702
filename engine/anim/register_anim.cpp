/*
 * Makes one Register call per animation component type on the Templates object passed in, keeping
 * nothing itself; a further component type needs a line of its own here.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animator_component.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/data/templates.h"

namespace engine::anim {

void RegisterAnimComponents(Templates& templates) {
  templates.Register<AnimationLibrary>();
  templates.Register<SkeletonAnimation>();
  templates.Register<SkeletonGraphic>();
  templates.Register<BoneFollower>();
  templates.Register<SkeletonShadow>();
  templates.Register<AnimatorComponent>();
  templates.Register<SpriteFrameAnimator>();
}

}  // namespace engine::anim
