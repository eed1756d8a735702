#pragma once
// What the lucky draw's screens share: the ended-event notice, pictures shown only when our
// content has them, and more tabs copied from the first one of a layout.
#include <string>

#include "engine/ui/graphic.h"

class Item_Content;

namespace LuckyDrawUi {
/// The "event has ended" box (its text or the built-in fallback).
void ShowEndMsg();
/// Shows the picture "Imgs/<picture>.png" on `image` when the content has it; false (the image
/// left as laid out) otherwise.
bool SetPicture(engine::ui::Image* image, const std::string& picture);
/// A copy of the laid-out tab `first`: made from `templatePath` (the template the tab is made
/// of) under the same parent, with its anchors, pivot, position, size, scale and rotation, named
/// `name`, last among its siblings; null when the template does not load.
Item_Content* CloneTab(const Item_Content& first, const std::string& templatePath, const std::string& name);

}  // namespace LuckyDrawUi
