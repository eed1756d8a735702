#pragma once
// What the lucky draw's screens share: the ended-event notice and pictures shown only when our
// content has them.
#include <string>

#include "engine/ui/graphic.h"

namespace LuckyDrawUi {
/// The "event has ended" box (its text or the built-in fallback).
void ShowEndMsg();
/// Shows the picture "Imgs/<picture>.png" on `image` when the content has it; false (the image
/// left as laid out) otherwise.
bool SetPicture(engine::ui::Image* image, const std::string& picture);

}  // namespace LuckyDrawUi
