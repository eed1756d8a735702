#include "engine/anim/skeleton.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "engine/anim/loop_time.h"

namespace engine::anim {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0F;

using Float4 = float __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

// A bone's world linear part (a, b, c, d) and its world position (worldX, worldY) lie next to each
// other: each is read and written as one vector.
template <typename V>
V Load(const float* first) {
  V v;
  std::memcpy(&v, first, sizeof v);
  return v;
}
template <typename V>
void Store(float* first, V v) {
  std::memcpy(first, &v, sizeof v);
}

/// Lists of at most this many keys are read from the front instead of searched by halves.
constexpr std::size_t kShortKeyList = 8;

/// The first key after `time` (the end when none is), so the one before it is the last key at or
/// before `time`. Keys are sorted by time (the reader sorts them), so "time < key" turns true once
/// and stays true: reading a short list from the front stops at the very key the search by halves
/// finds.
template <typename Key>
const Key* KeyAfter(const std::vector<Key>& keys, float time) {
  const Key* key = keys.data();
  const Key* const end = key + keys.size();
  if (keys.size() <= kShortKeyList) {
    while (key != end && !(time < key->time)) ++key;
    return key;
  }
  return std::upper_bound(key, end, time, [](float t, const Key& k) { return t < k.time; });
}

/// Index of the last key at or before `time`, -1 when time lies before the first key.
template <typename Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
  return static_cast<int>(KeyAfter(keys, time) - keys.data()) - 1;
}

/// Interpolation factor between the keys k0 and k1 for `time`, honouring a stepped curve.
template <typename Key>
float Progress(const Key& k0, const Key& k1, float time) {
  if (k0.curve == CurveType::Stepped) return 0.0F;
  const float span = k1.time - k0.time;
  return span <= 0.0F ? 1.0F : std::clamp((time - k0.time) / span, 0.0F, 1.0F);
}

float SampleFloat(const std::vector<FloatKey>& keys, float time) {
  const FloatKey* const k1 = KeyAfter(keys, time);
  if (k1 == keys.data()) return keys.front().value;
  if (k1 == keys.data() + keys.size()) return keys.back().value;
  const FloatKey& k0 = k1[-1];
  const float t = Progress(k0, *k1, time);
  const float v0 = k0.value;
  return v0 + (k1->value - v0) * t;
}

// Inside the bone loop: its caller keeps its values in registers across the sample.
[[gnu::always_inline]] inline Vec2 SampleVec2(const std::vector<Vec2Key>& keys, float time) {
  const Vec2Key* const k1 = KeyAfter(keys, time);
  if (k1 == keys.data()) return {keys.front().x, keys.front().y};
  if (k1 == keys.data() + keys.size()) return {keys.back().x, keys.back().y};
  const Vec2Key& k0 = k1[-1];
  const float t = Progress(k0, *k1, time);
  return {k0.x + (k1->x - k0.x) * t, k0.y + (k1->y - k0.y) * t};
}

Color SampleColor(const std::vector<ColorKey>& keys, float time) {
  const ColorKey* const k1 = KeyAfter(keys, time);
  if (k1 == keys.data()) return keys.front().color;
  if (k1 == keys.data() + keys.size()) return keys.back().color;
  const ColorKey& k0 = k1[-1];
  return Color::Lerp(k0.color, k1->color, Progress(k0, *k1, time));
}

float Mix(float from, float to, float alpha) { return from + (to - from) * alpha; }

/// Shortest turn from `from` to `to` in degrees, in [-180, 180).
float AngleDelta(float from, float to) {
  float d = std::fmod(to - from + 180.0F, 360.0F);
  if (d < 0.0F) d += 360.0F;
  return d - 180.0F;
}

void ApplySlotTimeline(Skeleton& skeleton, const SlotTimeline& timeline, float time, float alpha, bool fromSetup) {
  Slot& slot = skeleton.Slots()[static_cast<size_t>(timeline.slot)];
  if (fromSetup) {
    slot.attachment = slot.data->attachment;
    slot.color = slot.data->color;
  }
  if (!timeline.attachment.empty() && alpha > 0.0F) {
    const int i = KeyBefore(timeline.attachment, time);
    if (i >= 0) slot.attachment = timeline.attachment[static_cast<size_t>(i)].name;
  }
  if (!timeline.color.empty()) {
    slot.color = Color::Lerp(slot.color, SampleColor(timeline.color, time), alpha);
  }
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  skin_ = &data_->DefaultSkin();
  bones_.resize(data_->Bones().size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->Bones()[i];
  slots_.resize(data_->Slots().size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->Slots()[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) {
    bone.x = bone.data->x;
    bone.y = bone.data->y;
    bone.rotation = bone.data->rotation;
    bone.scaleX = bone.data->scaleX;
    bone.scaleY = bone.data->scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& slot : slots_) {
    slot.attachment = slot.data->attachment;
    slot.color = slot.data->color;
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkinData* skin = data_->FindSkin(name);
  if (skin == nullptr) return false;
  skin_ = skin;
  return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (const RegionAttachment* a = skin_->Find(slot, name)) return a;
  return data_->DefaultSkin().Find(slot, name);
}

// Out of line: most bones keep their rotation from frame to frame, and the loop over them then
// runs without keeping its values aside around a sine and cosine call.
[[gnu::noinline]] void Bone::UpdateTurn() {
  const float r = rotation * kDegToRad;
  cos_ = std::cos(r);
  sin_ = std::sin(r);
  turnFrom_ = std::bit_cast<std::uint32_t>(rotation);
}

void Skeleton::UpdateWorldTransform() {
  Bone* const all = bones_.data();
  // The root's linear part is scaled column by column: (a, b) by scaleX, (c, d) by scaleY.
  const Float4 rootScale{scaleX, scaleX, scaleY, scaleY};
  // Flips the sign of the second and fourth lanes.
  const Float4 negateOddLanes{0.0F, -0.0F, 0.0F, -0.0F};
  for (Bone& bone : bones_) {
    if (std::bit_cast<std::uint32_t>(bone.rotation) != bone.turnFrom_) bone.UpdateTurn();
    // The turn's cosine and sine, and the scale, lie next to each other: each is read as one pair.
    const auto turn = Load<Float2>(&bone.cos_);
    const auto scale2 = Load<Float2>(&bone.scaleX);
    const Float4 scale = __builtin_shufflevector(scale2, scale2, 0, 1, 0, 1);
    const int parent = bone.data->parent;
    if (parent < 0) {
      // The root carries the skeleton-wide scale (flip) and offset. Its local linear part, lane by
      // lane la = cos sx, lb = -sin sy, lc = sin sx, ld = cos sy.
      const Float4 cnsc = __builtin_shufflevector(turn, -turn, 0, 3, 1, 0);
      Store(&bone.a, cnsc * scale * rootScale);
      bone.worldX = bone.x * scaleX + x;
      bone.worldY = bone.y * scaleY + y;
      continue;
    }
    // Parents come before their children, so the parent is never the bone being written: its
    // values are read once, ahead of the writes.
    const Bone& p = all[parent];
    const auto linear = Load<Float4>(&p.a);
    const auto origin = Load<Float2>(&p.worldX);
    const auto position = Load<Float2>(&bone.x);
    // The local linear part in the two lane orders the products need: (la, lb, la, lb) and
    // (lc, ld, lc, ld), each lane the same product as la = cos sx, lb = -sin sy, lc = sin sx,
    // ld = cos sy.
    const Float4 cs = __builtin_shufflevector(turn, turn, 0, 1, 0, 1);
    const Float4 cnsn = reinterpret_cast<Float4>(reinterpret_cast<Int4>(cs) ^ reinterpret_cast<Int4>(negateOddLanes));
    const Float4 lab = cnsn * scale;
    const Float4 lcd = __builtin_shufflevector(turn, turn, 1, 0, 1, 0) * scale;
    // Lane by lane the same products and sums, in the same order, as a = pa la + pb lc,
    // b = pa lb + pb ld, c = pc la + pd lc, d = pc lb + pd ld, worldX = pa bx + pb by + px and
    // worldY = pc bx + pd by + py.
    const Float4 pacc = __builtin_shufflevector(linear, linear, 0, 0, 2, 2);
    const Float4 pbdd = __builtin_shufflevector(linear, linear, 1, 1, 3, 3);
    Store(&bone.a, pacc * lab + pbdd * lcd);
    // (pa bx, pc bx, pb by, pd by): the sum of its halves is the two sums of products.
    const Float4 pacbd = __builtin_shufflevector(linear, linear, 0, 2, 1, 3);
    const Float4 bxxyy = __builtin_shufflevector(position, position, 0, 0, 1, 1);
    const Float4 products = pacbd * bxxyy;
    const Float2 world = (__builtin_shufflevector(products, products, 0, 1) +
                          __builtin_shufflevector(products, products, 2, 3)) + origin;
    Store(&bone.worldX, world);
  }
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

Bounds Skeleton::GetBounds() const {
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = maxX;
  bool any = false;
  for (const Slot& slot : slots_) {
    const RegionAttachment* a = GetAttachment(slot.data->index, slot.attachment);
    if (a == nullptr) continue;
    const Bone& bone = bones_[static_cast<size_t>(slot.data->bone)];
    const float r = a->rotation * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    const float hw = a->width * 0.5F;
    const float hh = a->height * 0.5F;
    for (const Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) {
      const Vec2 local{a->x + corner.x * cs - corner.y * sn, a->y + corner.x * sn + corner.y * cs};
      const Vec2 w = bone.LocalToWorld(local);
      minX = std::min(minX, w.x);
      minY = std::min(minY, w.y);
      maxX = std::max(maxX, w.x);
      maxY = std::max(maxY, w.y);
      any = true;
    }
  }
  if (!any) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

void ApplyAnimation(Skeleton& skeleton, const AnimationData& animation, float time, bool loop, float alpha) {
  if (loop && animation.duration > 0.0F) time = detail::LoopTime(time, animation.duration);
  for (const BoneTimeline& timeline : animation.bones) {
    Bone& bone = skeleton.Bones()[static_cast<size_t>(timeline.bone)];
    const BoneData& setup = *bone.data;
    if (!timeline.rotate.empty()) {
      const float target = setup.rotation + SampleFloat(timeline.rotate, time);
      // At full weight the turn is the target itself: no shortest turn to work out.
      if (alpha >= 1.0F) {
        bone.rotation = target;
      } else {
        bone.rotation += AngleDelta(bone.rotation, target) * alpha;
      }
    }
    if (!timeline.translate.empty()) {
      const Vec2 v = SampleVec2(timeline.translate, time);
      bone.x = Mix(bone.x, setup.x + v.x, alpha);
      bone.y = Mix(bone.y, setup.y + v.y, alpha);
    }
    if (!timeline.scale.empty()) {
      const Vec2 v = SampleVec2(timeline.scale, time);
      bone.scaleX = Mix(bone.scaleX, setup.scaleX * v.x, alpha);
      bone.scaleY = Mix(bone.scaleY, setup.scaleY * v.y, alpha);
    }
  }
  for (const SlotTimeline& timeline : animation.slots) ApplySlotTimeline(skeleton, timeline, time, alpha, false);
}

void ApplySlotTimelines(Skeleton& skeleton, const AnimationData& animation, float time, float alpha,
                        bool fromSetup) {
  for (const SlotTimeline& timeline : animation.slots) ApplySlotTimeline(skeleton, timeline, time, alpha, fromSetup);
}

}  // namespace engine::anim
