#pragma once
// What the lucky draw's screens share: the ended-event notice, pictures shown only when our
// content has them, and the red marks of a draw's parts.
#include <string>

#include "engine/ui/graphic.h"

class Event_LuckyDraw;
class UserInfo;

namespace LuckyDrawUi {
/// The "event has ended" box (its text or the built-in fallback).
void ShowEndMsg();
/// Shows the picture "Imgs/<picture>.png" on `image` when the content has it; false (the image
/// left as laid out) otherwise.
bool SetPicture(engine::ui::Image* image, const std::string& picture);

/// What of a lucky draw waits for the player: each part alone, and the draw's own mark.
struct Alarms {
  bool dayMission = false;    ///< a running day mission ready to take
  bool gachaMission = false;  ///< a running draw-count mission ready to take
  bool luckyShop = false;     ///< a free or advert good of the draw's shop not sold out
  bool changeShop = false;    ///< a free good of the exchange not sold out
  bool ceil = false;          ///< the guaranteed prize waits
  /// The draw's mark: running and any part but the exchange.
  bool draw = false;
};
Alarms GetAlarms(UserInfo& user, const Event_LuckyDraw& evt);
}  // namespace LuckyDrawUi
