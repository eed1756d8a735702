#pragma once
// The timed events this server runs, read once at start from the resource folder's
// events/Events.json: each event's identity, kind, period (fixed, or a number of days from the
// player's first event list), texts, lobby places, information text and steps. The client
// learns them only from the "eventinfo" answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bunker_server {

/// Event kinds by the client's numbers.
namespace event_kind {
inline constexpr std::int64_t kSeasonPass = 100100;
inline constexpr std::int64_t kSevenDayMission = 100300;
inline constexpr std::int64_t kLuckyDraw = 100400;
inline constexpr std::int64_t kStepPackage = 100500;
inline constexpr std::int64_t kOnePlusOne = 100600;
inline constexpr std::int64_t kGuideMission = 100700;
}  // namespace event_kind

/// One step of a season pass ([idx, cnt, normal, pass 1, pass 2]) or of a step package ([idx, 0,
/// reward]): reward texts as the client reads them ("Type|Index|Count|...").
struct EventStep {
  std::int64_t idx = 0;
  std::int64_t cnt = 0;
  std::vector<std::string> rewards;
};

/// One event.
struct EventDef {
  std::int64_t euid = 0;
  std::int64_t kind = 0;
  std::string kindName;
  std::int64_t stime = 0, etime = 0;  ///< server milliseconds, 0: none
  std::int64_t days = 0;              ///< above 0: runs that many server days from the player's start
  std::int64_t title = 0, msg = 0;
  std::string uikey, hud, info;
  std::vector<EventStep> steps;
  /// Field i of the information text as a number (0 when absent or not one).
  std::int64_t InfoInt(std::size_t i) const;
  const EventStep* Step(std::int64_t idx) const;
};

using EventTable = std::vector<EventDef>;

/// The events of a JSON text; nothing (and `error` says why) when it does not read: an unknown
/// kind, an identity twice, a season pass without its passes or steps, a step named twice, a
/// seven-day event without its group.
std::optional<EventTable> ParseEventTable(const std::string& text, std::string* error);

/// The events of `<resources>/events/Events.json`: none when the file is absent; nothing when it
/// does not read.
std::optional<EventTable> ReadEventTable(const std::string& resources, std::string* error);

}  // namespace bunker_server
