#pragma once
// Rectangles of the user interface: a size and place relative to the parent's rectangle, set by
// anchors, a pivot, an anchored position and a size delta. The object's local position is kept
// in step, so world positions and hit tests follow the rectangles.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

/// Layout rectangle of a UI object. Units are canvas units (design pixels).
class RectTransform : public Component {
  BUNKER_COMPONENT(RectTransform)
public:
  /// Lower-left anchor as a share of the parent's rectangle (0..1 each axis).
  Vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor as a share of the parent's rectangle.
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that the position refers to (0..1; (0.5, 0.5) is the centre).
  Vec2 pivot{0.5f, 0.5f};
  /// Pivot position relative to the anchors' reference point.
  Vec2 anchoredPosition{};
  /// Size beyond the anchors' span (equal to the size when both anchors meet).
  Vec2 sizeDelta{100.0f, 100.0f};

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
  }

  /// The rectangle in its own space: the pivot is the origin.
  Rect GetRect() const;
  /// Width and height.
  Vec2 Size() const;
  /// The parent's rectangle (an empty rectangle at the origin when the parent has none).
  Rect ParentRect() const;
  /// The RectTransform of the parent object, or nullptr.
  RectTransform* ParentRectTransform() const;

  /// Sets the anchors.
  void SetAnchors(Vec2 min, Vec2 max);
  /// Sets the pivot, keeping the anchored position.
  void SetPivot(Vec2 value);
  /// Sets the anchored position.
  void SetAnchoredPosition(Vec2 value);
  /// Sets the size delta.
  void SetSizeDelta(Vec2 value);
  /// Sets the width (axis 0) or height (axis 1) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Stretches over the parent's whole rectangle with no offsets.
  void Stretch();

  /// Brings the object's local position in step with the rectangle, then every child's.
  void Apply();
  /// The four corners in world space: lower left, upper left, upper right, lower right.
  void GetWorldCorners(Vec3 out[4]) const;
  /// The rectangle's centre in world space.
  Vec3 WorldCenter() const;
  /// A world (screen-space canvas: pixel) point in the rectangle's own space.
  Vec2 WorldToLocal(Vec2 world) const;
  /// Whether a world point lies inside the rectangle.
  bool ContainsWorldPoint(Vec2 world) const;

protected:
  void Awake() override { Apply(); }

private:
  friend void ApplyRectTreeWithin(Object* object, const Rect& parent);
  // Apply with the parent's rectangle already known: a whole tree is applied top-down in one
  // pass instead of asking every ancestor again for each node.
  void ApplyWithin(const Rect& parent);

  // Where Apply last put the object, so a move made straight on the object (a tween) is taken
  // into the anchored position instead of being undone.
  Vec2 applied_{};
  bool hasApplied_ = false;
  // What the last apply worked from, bit for bit, with the object's moved mark once it was
  // placed: while all of it stays, applying again would put the object exactly where it is, so
  // only the children are visited (canvases are laid out every frame, nearly always unchanged).
  struct AppliedFrom {
    Rect parent;
    Vec2 fields[5];  // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
    std::uint32_t moved = 0;
  };
  AppliedFrom from_{};
  Rect own_{};  // this rectangle as the last apply gave it to the children
};

/// The rectangle of an object, or nullptr.
RectTransform* GetRectTransform(Object* object);
/// Applies the rectangles of `object` and everything below it, parents first.
void ApplyRectTree(Object* object);
/// A screen point in the space of a rectangle (the canvas maps screen pixels to world units).
Vec2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen);
/// Whether a screen point lies strictly inside a rectangle (normalised place strictly in 0..1).
bool IsScreenPointStrictlyInside(const RectTransform& rect, Vec2 screen);

}  // namespace engine::ui
