/*
 * Stores a sprite's name, size and pivot, and derives its world bounds from them.
 */
#include "engine/render/sprite_renderer.h"

namespace engine::render {

void SpriteRenderer::SetSprite(std::string name, Vec2 ownSize, Vec2 ownPivot) {
  sprite = std::move(name);
  spriteSize = ownSize;
  pivot = ownPivot;
}

Rect SpriteRenderer::Bounds() const {
  if (GetObject() == nullptr) return {};
  const Vec2 s = DrawnSize();
  const float px = flipX ? 1.0F - pivot.x : pivot.x;
  const float py = flipY ? 1.0F - pivot.y : pivot.y;
  // Size 2 by 1 with pivot x 0.25 spans -0.5 to 1.5; flipX makes px 0.75 and the span -1.5 to 0.5.
  return TransformedBounds(*GetObject(), {-px * s.x, -py * s.y, s.x, s.y});
}

}  // namespace engine::render
