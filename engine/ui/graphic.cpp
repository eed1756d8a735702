/*
 * Carries out sprite changes on images and answers what the canvas groups around an object allow.
 * The group queries share one walk from the object up through its parents; each passes a callback
 * whose result says whether to go on. Sizing and pivot changes need a RectTransform on the same
 * object and do nothing without one.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

void Image::SetSprite(std::string name, Vec2 size) {
  sprite = std::move(name);
  // Without a positive width or height, as with the default size, the earlier spriteSize stays.
  if (size.x > 0 || size.y > 0) spriteSize = size;
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (RectTransform* rt = Rect(); rt != nullptr && (spriteSize.x > 0 || spriteSize.y > 0)) {
    // Equal anchors make sizeDelta the full size; SetSizeDelta then applies both changes.
    rt->anchorMax = rt->anchorMin;
    rt->SetSizeDelta(spriteSize);
  }
}

void Image::SetPivotFromSprite() {
  if (RectTransform* rt = Rect()) rt->SetPivot(spritePivot);
}

namespace {
/// Walks the canvas groups from `object` up, stopping after one that ignores its parents.
template <typename F>
void ForEachGroup(const Object* object, F&& f) {
  for (const Object* o = object; o != nullptr; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    // A disabled group is passed over entirely, its ignoreParentGroups included.
    if (g == nullptr || !g->IsActiveAndEnabled()) continue;
    if (!f(*g)) return;
    if (g->ignoreParentGroups) return;
  }
}
}  // namespace

float GroupAlpha(const Object* object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool GroupsAllowInteraction(const Object* object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = allowed && g.interactable;
    return allowed;
  });
  return allowed;
}

bool GroupsBlockRaycasts(const Object* object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    blocks = blocks && g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace engine::ui
