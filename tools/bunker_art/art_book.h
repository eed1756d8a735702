#pragma once
// The game's own pictures, drawn from flat shapes by name. A picture's name is the sprite name the
// game's objects and tables use ("Eff/Explosion", "UI/Card/Card_1059", "Object/Bunker/00_Bunker");
// the family a name belongs to (its folder and words) picks the drawing, and its number or words
// vary it. World pictures (the bunker, effects, the map, skeleton parts) are drawn light and grey
// so that the colour each object sets tints them; interface pictures carry their own colours.
#include <string>
#include <string_view>
#include <vector>

#include "engine/window/png_image.h"

namespace bunker_art {

/// The picture of `name`; every name gets one (a name of no known family gets a plain badge).
engine::window::PixelImage DrawPicture(std::string_view name);

/// The skeleton parts the game's skeletons use, drawn as "Skeleton/<part>".
const std::vector<std::string>& SkeletonParts();

}  // namespace bunker_art
