#pragma once
// Read-only skeleton description loaded from a JSON file in content/skeletons/: bones with their
// set-up pose, slots, skins, named events and named animations with keyframed timelines.
//
// File form (units: world units, degrees counter-clockwise, seconds; see hero_basic.json):
//   {"name": "hero_basic", "fps": 30,
//    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 1, "rotation": 0,
//               "scaleX": 1, "scaleY": 1}, ...],            parents before children, one root
//    "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "RRGGBB[AA]"}],
//    "skins": {"default": {"<slot>": {"<attachment>": {"x", "y", "width", "height", "rotation",
//              "color"}}}, "Costume_01": {...}},           rectangles in the bone's space
//    "events": {"attack": {"int": 0, "float": 0, "string": ""}},
//    "animations": {"attack": {"duration": 0.8,            default: the last key's time
//        "bones": {"arm": {"rotate": [{"time", "value", "curve": "linear|stepped"}],
//                          "translate": [{"time", "x", "y"}], "scale": [{"time", "x", "y"}]}},
//        "slots": {"weapon": {"attachment": [{"time", "name"}], "color": [{"time", "color"}]}},
//        "events": [{"time": 0.4, "name": "attack"}]}}}
// Rotation and translation keys are offsets from the set-up pose; scale keys multiply it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_math.h"

namespace engine::anim {

using render::Color;
using render::Vec2;

/// One bone of the set-up pose. Rotation in degrees, counter-clockwise; position in the parent's space.
struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  ///< index of the parent bone, -1 for the root
  float x = 0.0F;
  float y = 0.0F;
  float rotation = 0.0F;
  float scaleX = 1.0F;
  float scaleY = 1.0F;
};

/// A slot: a drawing place on a bone with its set-up attachment and colour.
struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  ///< set-up attachment name; empty for none
  Color color = Color::White();
};

/// A placeholder rectangle drawn for a slot: centre (x, y), size and rotation in the bone's space.
struct RegionAttachment {
  std::string name;
  float x = 0.0F;
  float y = 0.0F;
  float width = 1.0F;
  float height = 1.0F;
  float rotation = 0.0F;
  Color color = Color::White();  ///< placeholder colour for the window front end
};

/// A skin: the attachments each slot can show, by slot index and attachment name.
struct SkinData {
  std::string name;
  std::map<std::pair<int, std::string>, RegionAttachment, std::less<>> attachments;
  /// The attachment of a slot by name, or null.
  [[nodiscard]] const RegionAttachment* Find(int slot, std::string_view name) const;
};

/// A named event the animations may carry, with its default values.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.0F;
  std::string stringValue;
};

/// How a keyframe leads to the next one.
enum class CurveType { Linear = 0, Stepped = 1 };

/// Keyframe of one float (rotation offset in degrees).
struct FloatKey {
  float time = 0.0F;
  float value = 0.0F;
  CurveType curve = CurveType::Linear;
};

/// Keyframe of two floats (translation offset, scale factor).
struct Vec2Key {
  float time = 0.0F;
  float x = 0.0F;
  float y = 0.0F;
  CurveType curve = CurveType::Linear;
};

/// Keyframe of a slot's attachment; an empty name hides the slot.
struct AttachmentKey {
  float time = 0.0F;
  std::string name;
};

/// Keyframe of a slot's colour.
struct ColorKey {
  float time = 0.0F;
  Color color = Color::White();
  CurveType curve = CurveType::Linear;
};

/// Bone tracks of one animation: rotation and translation are offsets from the set-up pose,
/// scale multiplies it.
struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vec2Key> translate;
  std::vector<Vec2Key> scale;
};

/// Slot tracks of one animation.
struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

/// An event placed at a time of an animation; values default to the event's own.
struct EventKey {
  float time = 0.0F;
  int event = 0;  ///< index into SkeletonData::Events()
  int intValue = 0;
  float floatValue = 0.0F;
  std::string stringValue;
};

/// A named animation with its length in seconds.
struct AnimationData {
  std::string name;
  float duration = 0.0F;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  ///< sorted by time
};

class SkeletonData;

/// Outcome of reading a skeleton file: the data, or an error text naming the file and the fault.
struct SkeletonLoadResult {
  std::shared_ptr<const SkeletonData> data;
  std::string error;
  /// True when the file was read.
  [[nodiscard]] bool Ok() const { return data != nullptr; }
};

/// Immutable skeleton description shared by every instance of one skeleton.
class SkeletonData {
 public:
  /// Reads a skeleton from JSON text. `source` names the file in error texts.
  static SkeletonLoadResult Parse(std::string_view json, std::string_view source);
  /// Reads a skeleton file from disk.
  static SkeletonLoadResult LoadFile(const std::string& path);

  /// Skeleton name (the file's "name", else its source).
  [[nodiscard]] const std::string& Name() const { return name_; }
  /// Frames per second the animators worked at; 30 unless the file says otherwise.
  [[nodiscard]] float Fps() const { return fps_; }
  /// Bones, parents before children.
  [[nodiscard]] const std::vector<BoneData>& Bones() const { return bones_; }
  /// Slots in draw order.
  [[nodiscard]] const std::vector<SlotData>& Slots() const { return slots_; }
  /// Skins; "default" always exists.
  [[nodiscard]] const std::vector<SkinData>& Skins() const { return skins_; }
  /// Events by index.
  [[nodiscard]] const std::vector<EventData>& Events() const { return events_; }
  /// Animations in file order.
  [[nodiscard]] const std::vector<AnimationData>& Animations() const { return animations_; }

  /// Bone index by name, -1 when missing.
  [[nodiscard]] int FindBone(std::string_view name) const;
  /// Slot index by name, -1 when missing.
  [[nodiscard]] int FindSlot(std::string_view name) const;
  /// Event index by name, -1 when missing.
  [[nodiscard]] int FindEvent(std::string_view name) const;
  /// Skin by name, or null.
  [[nodiscard]] const SkinData* FindSkin(std::string_view name) const;
  /// Animation by name, or null.
  [[nodiscard]] const AnimationData* FindAnimation(std::string_view name) const;
  /// The "default" skin.
  [[nodiscard]] const SkinData& DefaultSkin() const { return skins_.front(); }

 private:
  friend class SkeletonDataReader;
  std::string name_;
  float fps_ = 30.0F;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<SkinData> skins_;
  std::vector<EventData> events_;
  std::vector<AnimationData> animations_;
};

}  // namespace engine::anim
