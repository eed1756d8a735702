#pragma once
// A sprite as the engine knows it: a named rectangle of a texture with a pivot. The headless
// engine keeps no pixels; the size comes from the image header, so layouts and the window front
// end can size what they draw.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec.h"

namespace engine::render {

struct Sprite {
  std::string name;          ///< the name renderers draw it by
  Vec2 rectOrigin{0, 0};     ///< lower-left corner of the rectangle in the texture, pixels
  Vec2 pixelSize{0, 0};      ///< size of the rectangle, pixels
  Vec2 pivot{0.5F, 0.5F};    ///< pivot as a fraction of the size
  Vec2 textureSize{0, 0};    ///< size of the whole texture, pixels
};

/// Width and height of a PNG image from its header; nothing when the bytes are no PNG.
std::optional<Vec2> ReadPngSize(const std::vector<std::uint8_t>& bytes);

/// One sprite covering the whole PNG texture with the centre pivot; nothing for other bytes.
std::optional<Sprite> SpriteFromPng(std::string name, const std::vector<std::uint8_t>& bytes);

/// The sprites of a sheet description (JSON: {"sprites": [{"name", "x", "y", "w", "h",
/// optional "px", "py"}]}) over a texture of `textureSize`; rectangles outside the texture
/// or without a name are left out. Nothing when the text is no sheet.
std::optional<std::vector<Sprite>> ParseSpriteSheet(std::string_view json, Vec2 textureSize);

}  // namespace engine::render
