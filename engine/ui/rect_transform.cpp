#include "engine/ui/rect_transform.h"

#include <cstring>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine::ui {

// Applies the rectangles at and below `object` whose parent rectangle is `parent`.
void ApplyRectTreeWithin(Object* object, const Rect& parent);

RectTransform* GetRectTransform(Object* object) {
  if (object == nullptr) return nullptr;
  // The same answer as GetComponent<RectTransform>: the first component that is a rectangle.
  // Layout asks this of every node of every canvas each frame, and a component of exactly this
  // type (the usual case, nearly always the first component) is recognised by the address of
  // its type's record alone; every other component (and a rectangle whose record lies
  // elsewhere) is asked by the cast, which also finds types derived from it.
  for (std::size_t i = 0, n = object->ComponentCount(); i < n; ++i) {
    Component* c = object->GetComponentAt(i);
    if (c == nullptr) continue;
    if (&typeid(*c) == &typeid(RectTransform)) return static_cast<RectTransform*>(c);
    if (auto* rt = dynamic_cast<RectTransform*>(c)) return rt;
  }
  return nullptr;
}

RectTransform* RectTransform::ParentRectTransform() const {
  Object* o = GetObject();
  return o != nullptr ? GetRectTransform(o->Parent()) : nullptr;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentRectTransform();
  return parent != nullptr ? parent->GetRect() : Rect{};
}

Vec2 RectTransform::Size() const {
  const Rect parent = ParentRect();
  return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::GetRect() const {
  const Vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  Apply();
}

void RectTransform::SetPivot(Vec2 value) {
  pivot = value;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  anchoredPosition = value;
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  sizeDelta = value;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect parent = ParentRect();
  if (axis == 0) sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
  Apply();
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
  Apply();
}

void RectTransform::Apply() {
  if (GetObject() == nullptr) return;
  ApplyWithin(ParentRect());
}

void RectTransform::ApplyWithin(const Rect& parent) {
  Object* o = GetObject();
  if (o == nullptr) return;
  const Vec2 fields[5] = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
  const bool unchanged = hasApplied_ && o->TransformVersion() == from_.moved &&
                         std::memcmp(&parent, &from_.parent, sizeof(Rect)) == 0 &&
                         std::memcmp(fields, from_.fields, sizeof(fields)) == 0;
  if (!unchanged) {
    // The anchors' reference point: the pivot's share of the span between the two anchors.
    const float rx = parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    const float ry = parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    const Vec3 old = o->LocalPosition();
    if (hasApplied_ && old.XY() != applied_) anchoredPosition += old.XY() - applied_;
    applied_ = {rx + anchoredPosition.x, ry + anchoredPosition.y};
    hasApplied_ = true;
    o->SetLocalPosition({applied_.x, applied_.y, old.z});
    // This rectangle, as GetRect gives it, for the children.
    const Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                    parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    own_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    from_ = {parent, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}, o->TransformVersion()};
  }
  // Applying moves objects but never changes the tree: no copy of the child list is needed.
  for (std::size_t i = 0; i < o->ChildCount(); ++i) ApplyRectTreeWithin(o->GetChild(i), own_);
}

void ApplyRectTreeWithin(Object* object, const Rect& parent) {
  if (object == nullptr) return;
  if (RectTransform* rt = GetRectTransform(object)) {
    rt->ApplyWithin(parent);  // applies the children too
    return;
  }
  // Below an object without a rectangle the parent rectangle is empty again.
  for (std::size_t i = 0; i < object->ChildCount(); ++i) ApplyRectTreeWithin(object->GetChild(i), Rect{});
}

void ApplyRectTree(Object* object) {
  if (object == nullptr) return;
  if (RectTransform* rt = GetRectTransform(object)) {
    rt->Apply();  // applies the children too
    return;
  }
  for (std::size_t i = 0; i < object->ChildCount(); ++i) ApplyRectTreeWithin(object->GetChild(i), Rect{});
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  const Rect r = GetRect();
  const Object* o = GetObject();
  const Vec3 local[4] = {{r.XMin(), r.YMin(), 0}, {r.XMin(), r.YMax(), 0}, {r.XMax(), r.YMax(), 0}, {r.XMax(), r.YMin(), 0}};
  for (int i = 0; i < 4; ++i) out[i] = o != nullptr ? o->TransformPoint(local[i]) : local[i];
}

Vec3 RectTransform::WorldCenter() const {
  const Vec2 c = GetRect().Center();
  const Object* o = GetObject();
  return o != nullptr ? o->TransformPoint({c.x, c.y, 0}) : Vec3{c.x, c.y, 0};
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
  const Object* o = GetObject();
  return o != nullptr ? o->InverseTransformPoint({world.x, world.y, 0}).XY() : world;
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const { return GetRect().Contains(WorldToLocal(world)); }

Vec2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen) { return rect.WorldToLocal(screen); }

bool IsScreenPointStrictlyInside(const RectTransform& rect, Vec2 screen) {
  const Vec2 n = rect.GetRect().Normalized(rect.WorldToLocal(screen));
  return n.x > 0.0f && n.x < 1.0f && n.y > 0.0f && n.y < 1.0f;
}

}  // namespace engine::ui
