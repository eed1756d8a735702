// Fuzzes the skeleton and animator readers (both files may come from a downloaded pack): any text
// gives data or an error, and data that was read plays without faults.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/animation_state.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"

namespace {

// One skeleton and one state serve all the animations, so each starts from what the one before
// left behind.
void PlaySkeleton(const std::shared_ptr<const engine::anim::SkeletonData>& data) {
  engine::anim::Skeleton skeleton(data);
  engine::anim::AnimationState state(data);
  int notices = 0;
  state.AddEventListener([&](engine::anim::TrackEntry&, const engine::anim::Event&) { ++notices; });
  state.AddCompleteListener([&](engine::anim::TrackEntry&) { ++notices; });
  for (const auto& animation : data->Animations()) {
    // Written as a negation so that NaN aborts too, since every comparison with NaN is false.
    if (!(animation.duration >= 0.0F)) std::abort();
    // The returned entry is used unchecked, so a name taken from the data itself must always give
    // one. The 0.1 mix falls between the steps below: their sum is about 0.017 after the second
    // and 0.267 after the third.
    state.SetAnimation(0, animation.name, true)->mixDuration = 0.1F;
    for (const float dt : {0.0F, 1.0F / 60.0F, 0.25F, 3.0F}) {
      state.Update(dt);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
    }
  }
  // Skins change after the poses are applied, so the bounds are asked for with the last skin set.
  for (const auto& skin : data->Skins()) skeleton.SetSkin(skin.name);
  (void)skeleton.GetBounds();
}

void PlayController(const std::shared_ptr<const engine::anim::AnimatorController>& controller) {
  engine::anim::Animator animator(controller);
  // Every parameter gets all three setters whatever its declared type, so calls of the wrong type
  // are exercised as well.
  for (const auto& p : controller->Parameters()) {
    animator.SetTrigger(p.name);
    animator.SetBool(p.name, true);
    animator.SetInteger(p.name, 1);
  }
  // Starts with a zero step, then goes from one 60 Hz frame to two whole seconds, asking for every
  // layer's state after each.
  for (const float dt : {0.0F, 1.0F / 60.0F, 0.5F, 2.0F}) {
    animator.Update(dt);
    for (int layer = 0; layer < animator.LayerCount(); ++layer) (void)animator.GetCurrentStateInfo(layer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto skeleton = engine::anim::SkeletonData::Parse(text, "fuzz"); skeleton.Ok()) {
    PlaySkeleton(skeleton.data);
  }
  // The same text goes to both readers, and a refusal by the first does not keep it from the
  // second.
  if (const auto controller = engine::anim::AnimatorController::Parse(text, "fuzz"); controller.Ok()) {
    PlayController(controller.controller);
  }
  return 0;
}
