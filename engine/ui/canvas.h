#pragma once
// The canvas: the root of a screen's rectangles. It scales the design (reference) resolution to
// the screen and maps screen pixels (origin at the lower left) to its world units, so a screen
// point is a world point for every rectangle below it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class RectTransform;

/// How the canvas scale follows the screen.
enum class ScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
/// How width and height are weighed when scaling with the screen size.
enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

/// Names for templates.
inline constexpr engine::EnumName<ScaleMode> kScaleModeNames[] = {
    {"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
/// Names for templates.
inline constexpr engine::EnumName<ScreenMatchMode> kScreenMatchModeNames[] = {
    {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
    {"Expand", ScreenMatchMode::Expand},
    {"Shrink", ScreenMatchMode::Shrink}};

/// A screen-space canvas with its scaler. Needs a RectTransform on the same object.
class Canvas : public Component {
  BUNKER_COMPONENT(Canvas)
public:
  /// The design resolution screens are laid out for.
  Vec2 referenceResolution{1080.0f, 1920.0f};
  /// Scale rule.
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  /// Width/height weighing; Expand takes the smaller of the two ratios, so the whole design fits.
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  /// With MatchWidthOrHeight: 0 follows the width, 1 the height (log-blended between).
  float matchWidthOrHeight = 0.0f;
  /// Fixed scale with ConstantPixelSize.
  float scaleFactor = 1.0f;
  /// Drawing order among canvases: higher is on top and gets touches first.
  int sortingOrder = 0;
  /// A nested canvas may take its own sorting order.
  bool overrideSorting = false;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("scaleMode", &Canvas::scaleMode, kScaleModeNames);
    f.Field("screenMatchMode", &Canvas::screenMatchMode, kScreenMatchModeNames);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("scaleFactor", &Canvas::scaleFactor);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("overrideSorting", &Canvas::overrideSorting);
  }

  /// Fits the canvas to a screen of `size` pixels: its scale, its rectangle and every
  /// rectangle below it. The UI system calls it each frame with the current screen.
  void SetScreenSize(Vec2 size);
  /// The screen size last given.
  Vec2 ScreenSize() const { return screen_; }
  /// The scale from canvas units to screen pixels.
  float Scale() const { return scale_; }
  /// Whether this canvas has no canvas above it.
  bool IsRootCanvas() const;
  /// The sorting order used for touches and drawing (a nested canvas without its own order
  /// takes its root's).
  int EffectiveSortingOrder() const;
  /// The canvas's rectangle.
  RectTransform* Rect() const;
  /// Screen pixels to canvas units (the canvas's own space, origin at its centre).
  Vec2 ScreenToCanvas(Vec2 screen) const;

protected:
  void Awake() override;

private:
  Vec2 screen_{0.0f, 0.0f};
  float scale_ = 1.0f;
};

/// The screen and its safe area, in pixels with the origin at the lower left.
struct ScreenInfo {
  Vec2 size{1080.0f, 1920.0f};             ///< screen width and height
  engine::ui::Rect safeArea{0, 0, 1080, 1920};  ///< the part not covered by notches
};

}  // namespace engine::ui
