#pragma once
// One posed instance of a skeleton: bone local and world transforms, slots, skin and tint.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine::anim {

/// A bone's current local pose and its world transform in skeleton space. One bone fills one
/// cache line: a skeleton's pose reset, animation and world update read its bones line by line.
struct alignas(64) Bone {
  const BoneData* data = nullptr;
  float x = 0.0F;
  float y = 0.0F;
  float rotation = 0.0F;  ///< degrees
  float scaleX = 1.0F;
  float scaleY = 1.0F;
  // World transform (skeleton space, skeleton flip and position included): column vectors (a, c), (b, d).
  float a = 1.0F;
  float b = 0.0F;
  float c = 0.0F;
  float d = 1.0F;
  float worldX = 0.0F;
  float worldY = 0.0F;
  /// Carries a point from the bone's space into skeleton space.
  [[nodiscard]] Vec2 LocalToWorld(Vec2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
  }

private:
  friend class Skeleton;
  /// Works out the cosine and sine of the rotation and keeps the rotation's bits.
  void UpdateTurn();
  // The cosine and sine of the rotation Skeleton::UpdateWorldTransform last worked them out for,
  // with that rotation's bits: most bones keep their rotation from frame to frame, and the same
  // bits give the same cosine and sine without working them out again. They start as those of
  // the starting rotation, 0.
  std::uint32_t turnFrom_ = 0;
  float cos_ = 1.0F;
  float sin_ = 0.0F;
};
static_assert(sizeof(Bone) == 64);

/// A slot's current attachment and colour.
struct Slot {
  const SlotData* data = nullptr;
  std::string attachment;  ///< empty: nothing drawn
  Color color = Color::White();
  /// Snapshot of the parts animations change, for code that holds and restores a pose.
  struct Pose {
    std::string attachment;
    Color color;
  };
  /// Current pose of the slot.
  [[nodiscard]] Pose GetPose() const { return {attachment, color}; }
  /// Puts a pose back.
  void SetPose(const Pose& pose) {
    attachment = pose.attachment;
    color = pose.color;
  }
};

/// Axis-aligned rectangle: lower-left corner and size.
struct Bounds {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;
};

/// A skeleton instance. Skeleton space has its origin at the owning object's position.
/// What posing reads of it (the skeleton-wide scale and offset, the bone and slot lists) lies in
/// its first 64 bytes, and a skeleton starts a cache line.
class alignas(64) Skeleton {
 public:
  /// Creates the instance in its set-up pose with the default skin.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  /// The shared description.
  [[nodiscard]] const SkeletonData& Data() const { return *data_; }
  /// Shared handle of the description.
  [[nodiscard]] const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

  /// Bones and slots to their set-up pose.
  void SetToSetupPose();
  /// Bones to their set-up pose.
  void SetBonesToSetupPose();
  /// Slots (attachment and colour) to their set-up pose.
  void SetSlotsToSetupPose();

  /// Switches the skin by name; false (skin unchanged) when the skeleton has no such skin.
  bool SetSkin(std::string_view name);
  /// Current skin.
  [[nodiscard]] const SkinData& Skin() const { return *skin_; }
  /// The attachment a slot shows under the current skin (falling back to the default skin), or null.
  [[nodiscard]] const RegionAttachment* GetAttachment(int slot, std::string_view name) const;

  /// Recomputes every bone's world transform from the local pose.
  void UpdateWorldTransform();

  /// Bones by index.
  [[nodiscard]] std::vector<Bone>& Bones() { return bones_; }
  [[nodiscard]] const std::vector<Bone>& Bones() const { return bones_; }
  /// Slots by index (draw order).
  [[nodiscard]] std::vector<Slot>& Slots() { return slots_; }
  [[nodiscard]] const std::vector<Slot>& Slots() const { return slots_; }
  /// Bone by name, or null.
  [[nodiscard]] Bone* FindBone(std::string_view name);
  [[nodiscard]] const Bone* FindBone(std::string_view name) const;
  /// Slot by name, or null.
  [[nodiscard]] Slot* FindSlot(std::string_view name);

  /// Skeleton-wide scale; scaleX = -1 mirrors the skeleton for facing.
  float scaleX = 1.0F;
  float scaleY = 1.0F;
  /// Offset of the root in skeleton space.
  float x = 0.0F;
  float y = 0.0F;

 private:
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;

 public:
  /// Tint of the whole skeleton (alpha fades it).
  Color color = Color::White();

  /// Bounds of every shown attachment in skeleton space after the last world update; all zero when none.
  [[nodiscard]] Bounds GetBounds() const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  const SkinData* skin_ = nullptr;
};

/// Poses `skeleton` with `animation` at `time` (seconds; wrapped when `loop`). alpha 1 sets the
/// animated values; below 1 blends from the current pose toward them. Fires no events.
void ApplyAnimation(Skeleton& skeleton, const AnimationData& animation, float time, bool loop, float alpha);

/// Applies only the slot timelines (attachment and colour) of `animation` at `time`. With
/// `fromSetup` the blend starts from each slot's set-up pose instead of its current one.
void ApplySlotTimelines(Skeleton& skeleton, const AnimationData& animation, float time, float alpha,
                        bool fromSetup);

}  // namespace engine::anim
