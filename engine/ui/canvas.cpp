/*
 * Fits a root canvas to the screen by deriving one scale from the screen and reference sizes, then
 * writing it to the object and its rectangle. Nested canvases only record the size, and their
 * sorting order is looked up through their parents.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Canvas::Awake() {
  // A size set before Awake is kept.
  if (screen_.x <= 0 || screen_.y <= 0) SetScreenSize(referenceResolution);
}

RectTransform* Canvas::Rect() const { return GetRectTransform(GetObject()); }

bool Canvas::IsRootCanvas() const {
  for (Object* o = GetObject() ? GetObject()->Parent() : nullptr; o != nullptr; o = o->Parent()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

int Canvas::EffectiveSortingOrder() const {
  if (IsRootCanvas() || overrideSorting) return sortingOrder;
  // The object is not null here, because IsRootCanvas returns true without one.
  for (Object* o = GetObject()->Parent(); o != nullptr; o = o->Parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>(); c != nullptr && (c->IsRootCanvas() || c->overrideSorting)) {
      return c->sortingOrder;
    }
  }
  return sortingOrder;
}

void Canvas::SetScreenSize(Vec2 size) {
  screen_ = size;
  if (!IsRootCanvas()) return;  // a nested canvas is laid out by its parent
  float scale = scaleFactor;
  // A zero size would give a zero ratio or a division by zero, so scaleFactor stands in.
  if (scaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0 &&
      size.x > 0 && size.y > 0) {
    const float wr = size.x / referenceResolution.x;
    const float hr = size.y / referenceResolution.y;
    switch (screenMatchMode) {
      // With a 1080x1920 reference and a 1080x2400 screen the ratios are 1 and 1.25: Expand takes
      // 1, Shrink 1.25.
      case ScreenMatchMode::Expand: scale = std::min(wr, hr); break;
      case ScreenMatchMode::Shrink: scale = std::max(wr, hr); break;
      case ScreenMatchMode::MatchWidthOrHeight: {
        const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blending logarithms treats doubling and halving as equal opposites: ratios 2 and 0.5 at
        // t = 0.5 give 1, where a plain mean gives 1.25.
        scale = std::pow(2.0f, std::log2(wr) * (1 - t) + std::log2(hr) * t);
        break;
      }
    }
  }
  if (scale <= 0) scale = 1.0f;
  scale_ = scale;
  Object* o = GetObject();
  if (o == nullptr) return;
  o->SetLocalScale({scale, scale, 1.0f});
  if (RectTransform* rt = Rect()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {size.x / scale, size.y / scale};
    // With a centred pivot, half the screen size puts the lower left corner at the origin.
    rt->anchoredPosition = {size.x * 0.5f, size.y * 0.5f};
    rt->Apply();
  } else {
    o->SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
  }
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  const Object* o = GetObject();
  return o != nullptr ? o->InverseTransformPoint({screen.x, screen.y, 0}).XY() : screen;
}

}  // namespace engine::ui
