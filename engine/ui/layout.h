#pragma once
// Layout groups place their children in a row, a column or a grid; a content-size fitter sizes
// its rectangle to what its content wants. Enabled groups lay out after every frame's late
// update; ForceRebuildLayoutImmediate does it at once.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class RectTransform;

/// Base of the layout groups.
class LayoutGroup : public Component {
  BUNKER_COMPONENT(LayoutGroup)
public:
  /// Space kept free inside the rectangle.
  RectOffset padding;
  /// Where the children sit when they take less room than there is.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("padding", &LayoutGroup::padding);
    f.Field("childAlignment", &LayoutGroup::childAlignment, kTextAnchorNames);
  }

  /// Places the children now.
  virtual void SetLayout() {}
  /// Width (axis 0) or height (axis 1) the group wants for its children.
  virtual float PreferredSize(int axis) const { (void)axis; return 0.0f; }
  /// The children taking part: active, with a rectangle, not ignoring layout.
  std::vector<RectTransform*> LayoutChildren() const;
  /// The group's rectangle.
  RectTransform* Rect() const;

protected:
  void LateUpdate() override;
};

/// Base of rows and columns.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  BUNKER_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
  /// Gap between neighbours.
  float spacing = 0.0f;
  /// Children share the spare width.
  bool childForceExpandWidth = true;
  /// Children share the spare height.
  bool childForceExpandHeight = true;
  /// The group sets the children's widths.
  bool childControlWidth = false;
  /// The group sets the children's heights.
  bool childControlHeight = false;
  /// Children placed last first.
  bool reverseArrangement = false;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    LayoutGroup::DescribeFields(f);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
  }

  /// See LayoutGroup.
  void SetLayout() override;
  /// See LayoutGroup.
  float PreferredSize(int axis) const override;

protected:
  /// 0 for a row, 1 for a column.
  virtual int MainAxis() const = 0;
};

/// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  BUNKER_COMPONENT(HorizontalLayoutGroup)
protected:
  int MainAxis() const override { return 0; }
};

/// Children one below the other, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  BUNKER_COMPONENT(VerticalLayoutGroup)
protected:
  int MainAxis() const override { return 1; }
};

/// Corner the first grid cell is in.
enum class GridCorner : std::int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
/// Direction cells fill first.
enum class GridAxis : std::int32_t { Horizontal = 0, Vertical = 1 };
/// Fixed shape of a grid.
enum class GridConstraint : std::int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
/// Names for templates.
inline constexpr engine::EnumName<GridCorner> kGridCornerNames[] = {{"UpperLeft", GridCorner::UpperLeft},
                                                                     {"UpperRight", GridCorner::UpperRight},
                                                                     {"LowerLeft", GridCorner::LowerLeft},
                                                                     {"LowerRight", GridCorner::LowerRight}};
/// Names for templates.
inline constexpr engine::EnumName<GridAxis> kGridAxisNames[] = {{"Horizontal", GridAxis::Horizontal},
                                                                 {"Vertical", GridAxis::Vertical}};
/// Names for templates.
inline constexpr engine::EnumName<GridConstraint> kGridConstraintNames[] = {
    {"Flexible", GridConstraint::Flexible},
    {"FixedColumnCount", GridConstraint::FixedColumnCount},
    {"FixedRowCount", GridConstraint::FixedRowCount}};

/// Children in cells of one size.
class GridLayoutGroup : public LayoutGroup {
  BUNKER_COMPONENT(GridLayoutGroup)
public:
  /// Size of every cell.
  Vec2 cellSize{100.0f, 100.0f};
  /// Gaps between cells.
  Vec2 spacing{0.0f, 0.0f};
  /// Corner of the first cell.
  GridCorner startCorner = GridCorner::UpperLeft;
  /// Direction the cells fill first.
  GridAxis startAxis = GridAxis::Horizontal;
  /// Fixed shape.
  GridConstraint constraint = GridConstraint::Flexible;
  /// Columns or rows of a fixed shape.
  int constraintCount = 2;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    LayoutGroup::DescribeFields(f);
    f.Field("cellSize", &GridLayoutGroup::cellSize);
    f.Field("spacing", &GridLayoutGroup::spacing);
    f.Field("startCorner", &GridLayoutGroup::startCorner, kGridCornerNames);
    f.Field("startAxis", &GridLayoutGroup::startAxis, kGridAxisNames);
    f.Field("constraint", &GridLayoutGroup::constraint, kGridConstraintNames);
    f.Field("constraintCount", &GridLayoutGroup::constraintCount);
  }

  /// See LayoutGroup.
  void SetLayout() override;
  /// See LayoutGroup.
  float PreferredSize(int axis) const override;
  /// Columns and rows for `count` children in the current rectangle.
  void GridShape(int count, int& columns, int& rows) const;
};

/// How a fitter sizes one axis.
enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
/// Names for templates.
inline constexpr engine::EnumName<FitMode> kFitModeNames[] = {
    {"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize}, {"PreferredSize", FitMode::PreferredSize}};

/// Sizes its rectangle to the preferred size of the layout group or text on the same object.
class ContentSizeFitter : public Component {
  BUNKER_COMPONENT(ContentSizeFitter)
public:
  /// Width rule.
  FitMode horizontalFit = FitMode::Unconstrained;
  /// Height rule.
  FitMode verticalFit = FitMode::Unconstrained;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit, kFitModeNames);
    f.Field("verticalFit", &ContentSizeFitter::verticalFit, kFitModeNames);
  }

  /// Sizes the rectangle now.
  void SetLayout();

protected:
  void LateUpdate() override { SetLayout(); }
};

/// Width (axis 0) or height (axis 1) an object wants: a layout element's wish, a text's or a
/// group's preferred size, else its current size.
float PreferredSizeOf(const RectTransform& rect, int axis);
/// Lays out `rect` and everything below it at once: fitters, then groups top-down, then fitters
/// again. Disabled groups and fitters are switched on for the pass when `includeDisabled`.
void ForceRebuildLayoutImmediate(RectTransform* rect, bool includeDisabled = false);

}  // namespace engine::ui
