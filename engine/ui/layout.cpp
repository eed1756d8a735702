/*
 * Works out sizes and positions for the children of rows, columns and grids, and fits rectangles
 * to their content. A layout collects the children taking part, measures them, writes anchors,
 * size and position straight into their rectangles through one placing helper, and then applies
 * the group's own rectangle once to move the objects. Measuring can recurse: a driven child that
 * is itself a group is asked for its preferred size, which measures its own children. A forced
 * rebuild alternates fitting from the leaves up with layout from the root down, because each
 * depends on the other's result.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

/// Places a child along one axis the way a driving group does: anchored to the top-left
/// corner, `pos` measured from the left (axis 0) or down from the top (axis 1).
void SetChildAlongAxis(RectTransform& child, int axis, float pos, std::optional<float> size) {
  Vec2 anchor_min = child.anchorMin, anchor_max = child.anchorMax;
  // Both anchors land on the same edge, so on this axis sizeDelta becomes the child's actual size,
  // whatever the parent measures.
  SetAxis(anchor_min, axis, axis == 0 ? 0.0f : 1.0f);
  SetAxis(anchor_max, axis, axis == 0 ? 0.0f : 1.0f);
  child.anchorMin = anchor_min;
  child.anchorMax = anchor_max;
  Vec2 delta = child.sizeDelta;
  if (size) SetAxis(delta, axis, *size);
  child.sizeDelta = delta;
  const float s = Axis(child.sizeDelta, axis);
  Vec2 anchored = child.anchoredPosition;
  // The anchored position refers to the pivot, so the pivot's share of the size is added. With pos
  // 10, size 100 and pivot 0.5, x becomes 60; y grows upward, so the same numbers give -60 there.
  // Only fields are written here: the caller must call Apply once the children are placed.
  if (axis == 0) anchored.x = pos + s * child.pivot.x;
  else anchored.y = -pos - s * (1.0f - child.pivot.y);
  child.anchoredPosition = anchored;
}

// What one child asks for along one axis; flexible is a weight for sharing spare room, not a
// length.
struct ChildSizes {
  float min = 0, preferred = 0, flexible = 0;
};

ChildSizes SizesOf(const RectTransform& child, int axis, bool control, bool force_expand) {
  ChildSizes s;
  if (!control) {
    s.min = s.preferred = Axis(child.sizeDelta, axis);
  } else {
    // A driven child with nothing saying what it wants takes no room beyond its share.
    const bool has_wish = child.GetComponent<LayoutElement>() != nullptr || child.GetComponent<LayoutGroup>() != nullptr ||
                          child.GetComponent<Text>() != nullptr;
    s.preferred = has_wish ? PreferredSizeOf(child, axis) : 0.0f;
    s.min = 0;
    if (const auto* e = child.GetComponent<LayoutElement>(); e != nullptr && e->IsActiveAndEnabled()) {
      const float m = axis == 0 ? e->minWidth : e->minHeight;
      const float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
      if (m >= 0) s.min = m;
      if (f >= 0) s.flexible = f;
    }
    // Keeps min from exceeding preferred, which the std::clamp in SetLayout requires.
    s.preferred = std::max(s.preferred, s.min);
  }
  // Forced expansion raises the weight to at least 1; a larger weight from the LayoutElement
  // stays.
  if (force_expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

}  // namespace

RectTransform* LayoutGroup::Rect() const { return GetRectTransform(GetObject()); }

// The result follows the object's child list, so sibling order decides placing order. A disabled
// LayoutElement cannot exclude its child.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  if (GetObject() == nullptr) return out;
  for (Object* child : GetObject()->Children()) {
    if (!child->ActiveSelf()) continue;
    RectTransform* rt = GetRectTransform(child);
    if (rt == nullptr) continue;
    if (const auto* e = child->GetComponent<LayoutElement>(); e != nullptr && e->Enabled() && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::LateUpdate() { SetLayout(); }

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  const auto children = LayoutChildren();
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  float total = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  if (axis == MainAxis()) {
    // Expansion is passed as false because it only affects the flexible weight, which is not read
    // here. Three children of 50 with spacing 5 and padding 10 on both sides give 20 + 150 + 10 =
    // 180.
    for (const auto* c : children) total += SizesOf(*c, axis, control, false).preferred;
    if (children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total;
  }
  // Across the main axis the children overlap in extent, so the largest one decides.
  float widest = 0;
  for (const auto* c : children) widest = std::max(widest, SizesOf(*c, axis, control, false).preferred);
  return total + widest;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  RectTransform* rt = Rect();
  if (rt == nullptr) return;
  auto children = LayoutChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const Vec2 size = rt->Size();
  const int main = MainAxis();
  const float align_x = AnchorX(childAlignment);
  const float align_down = AnchorFromTop(childAlignment);

  // Widths are written before heights are measured, so a flexible grid nested in this group counts
  // its rows from its new width.
  for (int axis = 0; axis < 2; ++axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float start_pad = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float inner = Axis(size, axis) - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float align = axis == 0 ? align_x : align_down;
    if (axis != main) {
      // Across the main axis every child gets the whole inner span (or its own size).
      for (RectTransform* c : children) {
        const ChildSizes s = SizesOf(*c, axis, control, expand);
        // A controlled child with a flexible weight fills the span, though never below its
        // minimum; one without stops at its preferred size. With inner 200, min 20 and preferred
        // 80 that is 200 or 80, and at align 0.5 the 80 starts 60 past the padding.
        float child_size = control ? (s.flexible > 0 ? std::max(inner, s.min) : std::clamp(inner, s.min, s.preferred))
                                   : s.preferred;
        if (!control && expand) child_size = s.preferred;
        const float pos = start_pad + (inner - child_size) * align;
        SetChildAlongAxis(*c, axis, pos, control ? std::optional<float>(child_size) : std::nullopt);
      }
      continue;
    }
    float total_pref = 0, total_flex = 0;
    std::vector<ChildSizes> sizes;
    for (RectTransform* c : children) {
      sizes.push_back(SizesOf(*c, axis, control, expand));
      total_pref += sizes.back().preferred;
      total_flex += sizes.back().flexible;
    }
    const float spacing_total = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0.0f;
    // With inner 300, two children of 50 and spacing 10, spare is 190. Equal weights make each
    // slot 50 + 95 = 145, so the second starts at 155 past the padding. Without weights, the whole
    // row shifts by spare times align instead. A negative spare shrinks nothing: the children keep
    // their preferred sizes and run past the end.
    const float spare = inner - total_pref - spacing_total;
    float pos = start_pad;
    const bool expands = spare > 0 && total_flex > 0;
    if (!expands && spare > 0) pos += spare * align;
    for (std::size_t i = 0; i < children.size(); ++i) {
      float slot = sizes[i].preferred;
      if (expands) slot += spare * sizes[i].flexible / total_flex;
      if (control) {
        SetChildAlongAxis(*children[i], axis, pos, slot);
      } else {
        // An uncontrolled child keeps its size, so its share of the spare room becomes empty space
        // in the slot, split according to align.
        const float own = sizes[i].preferred;
        SetChildAlongAxis(*children[i], axis, pos + (slot - own) * align, std::nullopt);
      }
      pos += slot + spacing;
    }
  }
  // Moves the objects to match the fields written above, for the whole branch below the group.
  rt->Apply();
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
  const RectTransform* rt = Rect();
  const Vec2 size = rt != nullptr ? rt->Size() : Vec2{};
  const int n = std::max(count, 0);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::max(constraintCount, 1);
    // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = n == 0 ? 0 : (n + columns - 1) / columns;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(constraintCount, 1);
    columns = n == 0 ? 0 : (n + rows - 1) / rows;
  } else {
    const float width = size.x - static_cast<float>(padding.Horizontal());
    const float pitch = cellSize.x + spacing.x;
    // The last column has no gap after it, so one spacing is added to the width before dividing:
    // width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The small extra keeps float
    // rounding from losing a column that fits exactly. A pitch of zero or less falls back to one
    // column instead of dividing.
    columns = pitch > 0 ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / pitch))) : 1;
    rows = n == 0 ? 0 : (n + columns - 1) / columns;
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  int columns = 0, rows = 0;
  // A flexible grid derives its columns from the current width, so the preferred width follows the
  // present rectangle and counts columns that have no child.
  GridShape(static_cast<int>(LayoutChildren().size()), columns, rows);
  if (axis == 0) {
    return static_cast<float>(padding.Horizontal()) + static_cast<float>(columns) * cellSize.x +
           static_cast<float>(std::max(columns - 1, 0)) * spacing.x;
  }
  return static_cast<float>(padding.Vertical()) + static_cast<float>(rows) * cellSize.y +
         static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  RectTransform* rt = Rect();
  if (rt == nullptr) return;
  const auto children = LayoutChildren();
  int columns = 0, rows = 0;
  GridShape(static_cast<int>(children.size()), columns, rows);
  if (children.empty()) return;
  // Cells fill along the start axis: with a fixed row count filling horizontally, the columns
  // come from the rows.
  int per_line = startAxis == GridAxis::Horizontal ? columns : rows;
  per_line = std::max(per_line, 1);
  // A single unfilled line counts only its occupied cells, so two children in a five-column grid
  // are aligned as a block two cells wide.
  const int used_columns = startAxis == GridAxis::Horizontal ? std::min(columns, static_cast<int>(children.size())) : columns;
  const int used_rows = startAxis == GridAxis::Vertical ? std::min(rows, static_cast<int>(children.size())) : rows;
  const Vec2 size = rt->Size();
  const float need_x = static_cast<float>(used_columns) * cellSize.x + static_cast<float>(std::max(used_columns - 1, 0)) * spacing.x;
  const float need_y = static_cast<float>(used_rows) * cellSize.y + static_cast<float>(std::max(used_rows - 1, 0)) * spacing.y;
  const float start_x = static_cast<float>(padding.left) +
                        (size.x - static_cast<float>(padding.Horizontal()) - need_x) * AnchorX(childAlignment);
  const float start_y = static_cast<float>(padding.top) +
                        (size.y - static_cast<float>(padding.Vertical()) - need_y) * AnchorFromTop(childAlignment);
  const bool flip_x = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool flip_y = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    // With three cells per line filling horizontally, index 4 lands in column 1 of row 1; filling
    // vertically swaps the two results.
    int cx = startAxis == GridAxis::Horizontal ? index % per_line : index / per_line;
    int cy = startAxis == GridAxis::Horizontal ? index / per_line : index % per_line;
    // Mirrors within the used cells only, so the block keeps its aligned place: of three columns,
    // 0 becomes 2.
    if (flip_x) cx = used_columns - 1 - cx;
    if (flip_y) cy = used_rows - 1 - cy;
    SetChildAlongAxis(*children[i], 0, start_x + static_cast<float>(cx) * (cellSize.x + spacing.x), cellSize.x);
    SetChildAlongAxis(*children[i], 1, start_y + static_cast<float>(cy) * (cellSize.y + spacing.y), cellSize.y);
  }
  rt->Apply();
}

// The first source with an answer wins: a non-negative wish of the LayoutElement, then the group,
// then the text. A wish of -1 falls through to the next source. Nested groups lead back here for
// each child on an axis they control.
float PreferredSizeOf(const RectTransform& rect, int axis) {
  if (const auto* e = rect.GetComponent<LayoutElement>(); e != nullptr && e->IsActiveAndEnabled()) {
    const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (p >= 0) return p;
  }
  if (const auto* g = rect.GetComponent<LayoutGroup>(); g != nullptr && g->Enabled()) return g->PreferredSize(axis);
  if (const auto* t = rect.GetComponent<Text>(); t != nullptr && t->Enabled()) {
    return axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
  }
  return Axis(rect.Size(), axis);
}

void ContentSizeFitter::SetLayout() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  // Width is set and applied before height, so a flexible grid's height is worked out from the
  // fitted width.
  for (int axis = 0; axis < 2; ++axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    float size = 0;
    if (mode == FitMode::PreferredSize) {
      const auto* g = rt->GetComponent<LayoutGroup>();
      const auto* t = rt->GetComponent<Text>();
      // The group takes precedence over a text, and a LayoutElement's preferred size plays no part
      // in this mode.
      if (g != nullptr) size = g->PreferredSize(axis);
      else if (t != nullptr) size = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
      else size = Axis(rt->Size(), axis);
    } else if (const auto* e = rt->GetComponent<LayoutElement>(); e != nullptr) {
      // The unset value -1 becomes 0, the same size as with no LayoutElement at all.
      size = std::max(0.0f, axis == 0 ? e->minWidth : e->minHeight);
    }
    rt->SetSizeWithCurrentAnchors(axis, size);
  }
}

namespace {
// Children go first, so a fitter measures content whose own fitters have already run.
void FitBottomUp(Object* object, bool include_disabled) {
  for (Object* child : object->Children()) {
    if (child->ActiveSelf()) FitBottomUp(child, include_disabled);
  }
  if (auto* fitter = object->GetComponent<ContentSizeFitter>(); fitter != nullptr && (include_disabled || fitter->Enabled())) {
    fitter->SetLayout();
  }
}
// The parent group goes first, since it may set the size that a child group then divides among its
// own children.
void LayoutTopDown(Object* object, bool include_disabled) {
  if (auto* group = object->GetComponent<LayoutGroup>(); group != nullptr && (include_disabled || group->Enabled())) {
    group->SetLayout();
  }
  for (Object* child : object->Children()) {
    if (child->ActiveSelf()) LayoutTopDown(child, include_disabled);
  }
}
}  // namespace

void ForceRebuildLayoutImmediate(RectTransform* rect, bool includeDisabled) {
  if (rect == nullptr || rect->GetObject() == nullptr) return;
  Object* object = rect->GetObject();
  // The first round can change widths that preferred heights depend on, so a second round fits and
  // places again using the results of the first.
  FitBottomUp(object, includeDisabled);
  LayoutTopDown(object, includeDisabled);
  FitBottomUp(object, includeDisabled);
  LayoutTopDown(object, includeDisabled);
  rect->Apply();
}

}  // namespace engine::ui
