#pragma once
// Skeleton components: the library that loads skeleton and animator files, the skeleton animation
// on a battle object, its UI variant, and the bone follower that keeps a marker on a bone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/data/fields.h"
#include "engine/render/renderer.h"

namespace engine::anim {

/// Loads and keeps skeleton files ("skeletons/<name>.json") and animator controllers
/// ("animators/<name>.json") for one engine. The game puts one on a manager object and gives it a
/// text source (the assets look-up); skeleton components find it in the loaded scenes.
class AnimationLibrary : public Component {
  BUNKER_COMPONENT(AnimationLibrary)
 public:
  /// Text of an asset path, or nothing.
  using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

  /// Where files are read from.
  void SetSource(TextSource source) { source_ = std::move(source); }
  /// The skeleton of that name (read once, then shared); null with a log line when missing or broken.
  std::shared_ptr<const SkeletonData> GetSkeleton(std::string_view name);
  /// The controller of that name; null with a log line when missing or broken.
  std::shared_ptr<const AnimatorController> GetController(std::string_view name);
  /// Adds a skeleton under a name (tests, generated data).
  void AddSkeleton(std::string name, std::shared_ptr<const SkeletonData> data);
  /// Adds a controller under a name.
  void AddController(std::string name, std::shared_ptr<const AnimatorController> controller);
  /// The first library of the engine's loaded scenes (inactive included), or null.
  static AnimationLibrary* Find(const Engine& engine);

  static void DescribeFields(auto&) {}

 private:
  TextSource source_;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

/// Steps of one skeleton update, for code that hooks into the pose.
enum class SkeletonUpdateStage {
  BeforeApply = 0,     ///< after time advanced and events were reported, before the animation poses
  UpdateLocal = 1,     ///< local pose computed (tints are forced here)
  UpdateWorld = 2,     ///< world transforms computed
  UpdateComplete = 3,  ///< everything done (bone followers move here)
};

/// A skeleton with its animation state on an object. Updated by the engine each frame with game
/// time unless `manualUpdate`, in which case only AniUpdate(dt) moves it. Event and completion
/// listeners of State() run inside that update. As a renderer it has a sorting place, materials
/// and a `visible` switch that hides it without stopping the animation.
class SkeletonAnimation : public render::Renderer {
  BUNKER_COMPONENT(SkeletonAnimation)
 public:
  using Hook = std::function<void(SkeletonAnimation&)>;
  using HookId = std::uint32_t;

  std::string skeletonName;   ///< file name in the library ("hero_basic")
  std::string initialSkin;    ///< skin set at creation; empty: default
  std::string animationName;  ///< animation started on track 0 at creation; empty: none
  bool loop = true;
  float timeScale = 1.0F;     ///< copied into the state at creation
  /// true: the owner calls AniUpdate. Starts the cache line of what every update reads.
  alignas(64) bool manualUpdate = false;

 private:
  // What every update reads lies on one cache line with the flag above: the skeleton, the state,
  // the hooks and the count of updates running (64 bytes in all). What follows them is read only
  // when set or used.
  bool parked_ = false;  ///< something waits in replaced_
  int updating_ = 0;  ///< updates running on this component (a listener may update it again)
  std::shared_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationState> state_;
  struct HookEntry {
    HookId id;
    SkeletonUpdateStage stage;
    Hook fn;
  };
  std::vector<HookEntry> hooks_;

 public:
  Color tint = Color::White();  ///< tint given to the skeleton when it is set (template value)

  /// Uses a skeleton (replacing any before); the pose is set up and the initial skin applied.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  /// True once a skeleton is set.
  [[nodiscard]] bool IsValid() const { return skeleton_ != nullptr; }
  /// The skeleton; only call when IsValid.
  [[nodiscard]] Skeleton& GetSkeleton() { return *skeleton_; }
  [[nodiscard]] const Skeleton& GetSkeleton() const { return *skeleton_; }
  /// The animation state; only call when IsValid.
  [[nodiscard]] AnimationState& State() { return *state_; }

  /// Advances the animation by dt and poses the skeleton, running the hooks of each stage.
  void AniUpdate(float dt);
  /// Recomputes world transforms (after a flip or a bone change) and runs the world hooks.
  void RefreshPose();

  /// Plays an animation on a track; null when the skeleton has none of that name.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loopIt);
  /// Current entry of a track, or null.
  [[nodiscard]] std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  /// Track time of the current entry of a track; 0 when none.
  [[nodiscard]] float TrackTime(int track) const;
  /// Whether the skeleton has an animation of that name.
  [[nodiscard]] bool HasAnimation(std::string_view name) const;
  /// Length of an animation by name; 0 when missing.
  [[nodiscard]] float GetAnimationLength(std::string_view name) const;
  /// Switches the skin by name; false when there is none of that name.
  bool SetSkin(std::string_view name);
  /// Slots back to their set-up attachments and colours.
  void SetSlotsToSetupPose();

  /// Skeleton-wide speed (a cast stretched to its casting time); also kept for a later SetSkeletonData.
  void SetTimeScale(float scale);
  /// Current skeleton-wide speed.
  [[nodiscard]] float GetTimeScale() const { return state_ ? state_->timeScale : timeScale; }

  /// Mirrors the skeleton horizontally (scale x = -1) or not.
  void SetFlipX(bool flip);
  [[nodiscard]] bool FlipX() const;
  /// Skeleton-wide tint (alpha fades the whole skeleton).
  void SetColor(Color color);
  [[nodiscard]] Color GetColor() const;
  /// Alpha of the tint, limited to 0..1.
  void SetAlpha(float alpha);

  /// World position of a bone (the object's transform applied); nothing when there is no such bone.
  [[nodiscard]] std::optional<Vec3> GetBoneWorldPosition(std::string_view bone) const;

  /// Adds a hook run at a stage of every update; in the order added.
  HookId AddHook(SkeletonUpdateStage stage, Hook hook);
  /// Removes a hook; unknown ids are ignored (removal during a hook takes effect at once).
  void RemoveHook(HookId id);

  /// World bounds of the shown attachments.
  [[nodiscard]] render::Rect Bounds() const override;

  /// Template fields.
  static void DescribeFields(auto& f) {
    render::Renderer::DescribeFields(f);
    f.Field("skeletonName", &SkeletonAnimation::skeletonName);
    f.Field("initialSkin", &SkeletonAnimation::initialSkin);
    f.Field("animationName", &SkeletonAnimation::animationName);
    f.Field("loop", &SkeletonAnimation::loop);
    f.Field("timeScale", &SkeletonAnimation::timeScale);
    f.Field("manualUpdate", &SkeletonAnimation::manualUpdate);
    f.Field("tint", &SkeletonAnimation::tint);
  }

 protected:
  void Awake() override;
  void Update() override;
  /// Seconds the engine's own update advances by.
  [[nodiscard]] virtual float FrameDelta() const;

 private:
  /// Most skeletons have no hooks: the four stages of an update then cost a test each.
  void RunHooks(SkeletonUpdateStage stage) {
    if (!hooks_.empty()) RunHookList(stage);
  }
  void RunHookList(SkeletonUpdateStage stage);

  /// A skeleton and state replaced while an update runs on them (a listener swapped the skeleton):
  /// kept until the outermost update ends, so that it finishes on the old ones.
  std::vector<std::pair<std::shared_ptr<AnimationState>, std::shared_ptr<Skeleton>>> replaced_;
  HookId nextHook_ = 1;
  int runningHooks_ = 0;
};

/// The skeleton drawn inside the UI (cards, banners). Updates itself with real time by default, so
/// it moves while the battle is paused; `meshScale` is UI units per skeleton unit.
class SkeletonGraphic : public SkeletonAnimation {
  BUNKER_COMPONENT(SkeletonGraphic)
 public:
  float meshScale = 100.0F;
  bool useUnscaledTime = true;

  /// Bounds of the shown attachments in skeleton units (x, y of the lower-left corner, size).
  [[nodiscard]] anim::Bounds GetSkeletonBounds() const;
  /// Plays a looping animation on track 0 (the card idle).
  bool SetLoopingAnimation(std::string_view name);

  /// Template fields.
  static void DescribeFields(auto& f) {
    SkeletonAnimation::DescribeFields(f);
    f.Field("meshScale", &SkeletonGraphic::meshScale);
    f.Field("useUnscaledTime", &SkeletonGraphic::useUnscaledTime);
  }

 protected:
  [[nodiscard]] float FrameDelta() const override;
};

/// Draws another skeleton's current pose again with its own look (the motion shadow under a hero
/// or an enemy). State only: the front end draws `source`'s pose with this renderer's material,
/// tint and scale.
class SkeletonShadow : public render::Renderer {
  BUNKER_COMPONENT(SkeletonShadow)
 public:
  /// The skeleton redrawn; when unset, the first one on a parent object.
  Ref<SkeletonAnimation> source;
  Color color{0.0F, 0.0F, 0.0F, 0.5F};
  /// The skeleton followed now, or null.
  [[nodiscard]] SkeletonAnimation* Source() const { return source.Get(); }
  /// Template fields.
  static void DescribeFields(auto& f) {
    render::Renderer::DescribeFields(f);
    f.Field("source", &SkeletonShadow::source);
    f.Field("color", &SkeletonShadow::color);
  }

 protected:
  void Awake() override;
};

/// Keeps its object on a bone of a skeleton (the attack origin on the hero's hand). Moves after
/// every skeleton update and on Refresh.
class BoneFollower : public Component {
  BUNKER_COMPONENT(BoneFollower)
 public:
  std::string boneName;
  /// The skeleton followed; when unset, the first one on a parent object.
  Ref<SkeletonAnimation> skeleton;

  /// Moves to the bone now; false when the skeleton or bone is missing.
  bool Refresh();

  /// Template fields.
  static void DescribeFields(auto& f) {
    f.Field("boneName", &BoneFollower::boneName);
    f.Field("skeleton", &BoneFollower::skeleton);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { Refresh(); }

 private:
  SkeletonAnimation::HookId hook_ = 0;
  Ref<SkeletonAnimation> hooked_;
};

}  // namespace engine::anim
