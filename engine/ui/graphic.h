#pragma once
// Things the user interface draws: images and texts. Any enabled graphic with raycastTarget
// set catches touches inside its rectangle.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class RectTransform;

/// Base of drawn UI elements.
class Graphic : public Component {
  BUNKER_COMPONENT(Graphic)
public:
  /// Tint colour.
  Color color;
  /// Whether touches inside the rectangle stop here (switch off for decorations).
  bool raycastTarget = true;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
  }

  /// The rectangle of the graphic's object.
  RectTransform* Rect() const;
  /// Sets the colour keeping its alpha (tints that must not undo a fade).
  void SetColorKeepAlpha(Color c) { color = {c.r, c.g, c.b, color.a}; }
  /// Sets only the alpha.
  void SetAlpha(float alpha) { color.a = alpha; }
};

/// How an image fills its rectangle.
enum class ImageType : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
/// Names for templates.
inline constexpr engine::EnumName<ImageType> kImageTypeNames[] = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}};

/// A sprite drawn in a rectangle.
class Image : public Graphic {
  BUNKER_COMPONENT(Image)
public:
  /// Name of the sprite ("Imgs/Icon/gold"); empty draws a plain rectangle.
  std::string sprite;
  /// Pixel size of the sprite, for SetNativeSize (the sprite loader fills it).
  Vec2 spriteSize{0.0f, 0.0f};
  /// The sprite's own pivot (0..1), for SetPivotFromSprite.
  Vec2 spritePivot{0.5f, 0.5f};
  /// Fill rule.
  ImageType type = ImageType::Simple;
  /// Shown share of a Filled image, 0..1.
  float fillAmount = 1.0f;
  /// Keep the sprite's aspect inside the rectangle.
  bool preserveAspect = false;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Graphic::DescribeFields(f);
    f.Field("sprite", &Image::sprite);
    f.Field("spriteSize", &Image::spriteSize);
    f.Field("spritePivot", &Image::spritePivot);
    f.Field("type", &Image::type, kImageTypeNames);
    f.Field("fillAmount", &Image::fillAmount);
    f.Field("preserveAspect", &Image::preserveAspect);
  }

  /// Shows a sprite of the given pixel size.
  void SetSprite(std::string name, Vec2 size = {0.0f, 0.0f});
  /// Sets the fill share, limited to 0..1.
  void SetFillAmount(float amount);
  /// Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  /// Moves the rectangle's pivot to the sprite's pivot.
  void SetPivotFromSprite();
};

/// A texture drawn with a movable texture rectangle (scrolling backgrounds).
class RawImage : public Graphic {
  BUNKER_COMPONENT(RawImage)
public:
  /// Name of the texture.
  std::string texture;
  /// Part of the texture shown: x, y, width, height in texture units.
  engine::ui::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Graphic::DescribeFields(f);
    f.Field("texture", &RawImage::texture);
    f.Field("uvRect", &RawImage::uvRect);
  }
};

/// Alpha and touch switches for a whole branch of the interface.
class CanvasGroup : public Component {
  BUNKER_COMPONENT(CanvasGroup)
public:
  /// Opacity multiplier of everything below.
  float alpha = 1.0f;
  /// Controls below accept input.
  bool interactable = true;
  /// Graphics below catch touches.
  bool blocksRaycasts = true;
  /// Groups above this one are not consulted.
  bool ignoreParentGroups = false;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }
};

/// Clips everything below to this object's rectangle, for drawing and touches.
class Mask : public Component {
  BUNKER_COMPONENT(Mask)
public:
  /// Whether the mask's own graphic is drawn.
  bool showMaskGraphic = true;
  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) { f.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

/// Size wishes of one child in a layout group.
class LayoutElement : public Component {
  BUNKER_COMPONENT(LayoutElement)
public:
  /// The group leaves this child alone.
  bool ignoreLayout = false;
  /// Least width (-1: none).
  float minWidth = -1.0f;
  /// Least height (-1: none).
  float minHeight = -1.0f;
  /// Wished width (-1: none).
  float preferredWidth = -1.0f;
  /// Wished height (-1: none).
  float preferredHeight = -1.0f;
  /// Share of spare width (-1: none).
  float flexibleWidth = -1.0f;
  /// Share of spare height (-1: none).
  float flexibleHeight = -1.0f;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Field("minWidth", &LayoutElement::minWidth);
    f.Field("minHeight", &LayoutElement::minHeight);
    f.Field("preferredWidth", &LayoutElement::preferredWidth);
    f.Field("preferredHeight", &LayoutElement::preferredHeight);
    f.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Field("flexibleHeight", &LayoutElement::flexibleHeight);
  }
};

/// Product of the alphas of the canvas groups above `object` (and on it).
float GroupAlpha(const Object* object);
/// Whether the canvas groups above `object` let controls take input.
bool GroupsAllowInteraction(const Object* object);
/// Whether the canvas groups above `object` let its graphics catch touches.
bool GroupsBlockRaycasts(const Object* object);

}  // namespace engine::ui
