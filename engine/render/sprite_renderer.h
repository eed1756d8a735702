#pragma once
// A sprite drawn at its object: sprite name, colour and alpha, flip, draw-mode size.
#include <string>

#include "engine/data/fields.h"
#include "engine/render/renderer.h"

namespace engine::render {

/// How a sprite fills its area.
enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

/// Draws one sprite. Sizes are in world units at scale 1 (sprite pixels / pixels per unit).
class SpriteRenderer : public Renderer {
  BUNKER_COMPONENT(SpriteRenderer)
 public:
  std::string sprite;             ///< sprite name; empty draws nothing
  Vec2 spriteSize{1.0F, 1.0F};    ///< the sprite's own size
  Vec2 pivot{0.5F, 0.5F};         ///< pivot as a fraction of the size (0.5, 0.5 = centre)
  Color color = Color::White();   ///< tint; alpha fades it
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1.0F, 1.0F};  ///< drawn size in Sliced and Tiled modes

  /// Shows a sprite with its size and pivot.
  void SetSprite(std::string name, Vec2 ownSize, Vec2 ownPivot = {0.5F, 0.5F});
  /// Drawn size: the sprite's own in Simple mode, else `size`.
  [[nodiscard]] Vec2 DrawnSize() const { return drawMode == SpriteDrawMode::Simple ? spriteSize : size; }
  /// World bounds of the drawn rectangle (flip mirrors it about the pivot).
  [[nodiscard]] Rect Bounds() const override;

  /// Template fields.
  static void DescribeFields(auto& f) {
    Renderer::DescribeFields(f);
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("spriteSize", &SpriteRenderer::spriteSize);
    f.Field("pivot", &SpriteRenderer::pivot);
    f.Field("color", &SpriteRenderer::color);
    f.Field("flipX", &SpriteRenderer::flipX);
    f.Field("flipY", &SpriteRenderer::flipY);
    f.Field("size", &SpriteRenderer::size);
    static constexpr EnumName<SpriteDrawMode> kModes[] = {
        {"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}, {"Tiled", SpriteDrawMode::Tiled}};
    f.Field("drawMode", &SpriteRenderer::drawMode, kModes);
  }
};

}  // namespace engine::render
