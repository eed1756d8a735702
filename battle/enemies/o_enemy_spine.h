#pragma once
// An enemy drawn by a skeleton: its states mapped onto five named animations, the skeleton
// stepped by the battle clock, the attack started by events of the "attack" animation and the
// return to idle when a one-shot animation completes.
#include <cstdint>
#include <memory>

#include "battle/enemies/o_enemy.h"
#include "engine/anim/skeleton_animation.h"

/// A skeletal-animated enemy.
class OEnemy_Spine : public OEnemy {
  BUNKER_COMPONENT(OEnemy_Spine)
public:
  /// Animation names of the skeleton; idle and move loop, the rest play once.
  enum class SpineAnim : int32_t { idle = 0, move = 1, attack = 2, attack_idle = 3, damaged = 4 };
  /// The skeleton's name of an animation ("attack_idle").
  static const char* AnimName(SpineAnim ani);

  // --- template fields ----------------------------------------------------------------------
  /// True: the shadow is the separate motion shadow; false: the shadow sprite.
  bool IsMotionShadow = false;
  engine::Ref<engine::Object> MotionShadow;
  engine::Ref<engine::anim::SkeletonAnimation> Spine;
  /// A point on the model, the origin of bosses' attack and roar effects.
  engine::Ref<engine::Object> BaseAtkPos;

  static void DescribeFields(auto& f) {
    OEnemy::DescribeFields(f);
    f.Field("IsMotionShadow", &OEnemy_Spine::IsMotionShadow);
    f.Field("MotionShadow", &OEnemy_Spine::MotionShadow);
    f.Field("Spine", &OEnemy_Spine::Spine);
    f.Field("BaseAtkPos", &OEnemy_Spine::BaseAtkPos);
  }

  /// The animation last asked for.
  SpineAnim GetSpineAnimState() const { return SpineAnimState; }
  /// Shows the shadow in use (true) or hides both.
  void SetShadow(bool active);

protected:
  void Awake() override;
  void AnimChange(EState state) override;
  void AniUpdate(float deltatime) override;

  /// The attack of an "attack" event; bosses replace it.
  virtual void StartActiveAtk();
  /// A one-shot animation completed.
  virtual void SpineAnimComplate(engine::anim::TrackEntry& entry);
  /// Plays an animation on track 0 (looping for idle and move).
  virtual void StartSpineAnimPlay(SpineAnim ani);

  void SpineAnimEvnet(engine::anim::TrackEntry& entry, const engine::anim::Event& e);
  /// Subscribes to the skeleton's listeners once its state exists.
  void HookSpine();

  SpineAnim SpineAnimState = SpineAnim::idle;

private:
  const engine::anim::AnimationState* m_Hooked = nullptr;  // compared only, never followed
  engine::anim::AnimationState::ListenerId m_EventId = 0;
  engine::anim::AnimationState::ListenerId m_CompleteId = 0;
};
