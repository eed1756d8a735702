#pragma once
// What the lobby's event icons and side buttons read of an event the player runs: its kind, its
// asset key at a lobby place, whether the player may take part, its badge, and whether a reward
// is waiting. The event records implement it, so the lobby depends on these few members only.
#include <string>

#include "tables/table_enums_content.h"
#include "user/records/event_enums.h"

class UEventView {
public:
  virtual ~UEventView() = default;
  virtual EventType GetEventType() const = 0;
  /// Name part of the event's pictures and screens ("Pass_LuckyDraw01", "StepPackage01", ...).
  virtual const std::string& GetUIKey() const = 0;
  /// The asset key of the event's icon at `hudPos`, empty where it shows none.
  virtual std::string GetHudKey(EventHudPos hudPos) const = 0;
  /// The player may take part.
  virtual bool IsActive() const = 0;
  /// The event's own badge.
  virtual bool IsAlram() const = 0;
  /// A reward can be taken now: a season pass's ready steps, a step package's day, a lucky
  /// draw's badge.
  virtual bool HasReadyReward() const = 0;
};
