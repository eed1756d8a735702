#pragma once
// Opens the screen that serves a group of events (an icon's events, or the loading's), and at the
// loading runs the introductions of new lucky draws one at a time. Each introduction is marked in
// the stored settings, and the settings are written, before its box opens, so that it shows once
// per player and event on this device.
#include <functional>
#include <vector>

#include "user/records/s_event_base.h"

namespace EventPopups {

/// The closing callback: (the kind of the events shown, the screen's result); (None, 0) when
/// nothing opened.
using EndCB = std::function<void(EventType, int)>;

/// Opens the screen of `evts` (all of the first one's kind): the season passes, the seven-day
/// page, the step packages or the lucky draws; at `Loading` the lucky draws' introductions
/// instead. Nothing opens (EndCB (None, 0) at once) while the shop is locked, for an empty list or
/// for a kind without a screen. False when nothing opened.
bool OnOpenEventAction(EventHudPos targetPos, const std::vector<const SEvent_Base*>& evts, EndCB end);

/// The events sharing the lobby icon of `evt`: at the first place of Left, Right, Left_Bottom where
/// it has a key, the running events shown there under the same key; else `evt` alone.
std::vector<const SEvent_Base*> GetTabEvents(const SEvent_Base& evt);

}  // namespace EventPopups
