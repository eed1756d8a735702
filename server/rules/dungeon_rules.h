#pragma once
// The horde dungeon: one theme open a day in turn from the dungeon's base date, a level per
// theme, tries a day (the table's daily count and the tries bought today), a reward track per
// theme stage, and a weekly settlement of the best scores into places, grades and tiers. Every
// number comes from the server's own tables, clock and records.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/rules/rule_row.h"

class TStageInfoData;
class ToolData;

namespace bunker_server {

class PlayerStore;

/// The area's rows: "dungeon.php" "dungeoninfo", "dungeonlevel", "dungeonslotreward",
/// "dungeonseasonreward".
std::span<const RuleRow> DungeonRules();

/// Outcomes of a horde start, as the stage start answers them.
namespace dungeon_start {
inline constexpr std::int64_t kDone = 1;
inline constexpr std::int64_t kNoTries = 3;
inline constexpr std::int64_t kLocked = 5;
inline constexpr std::int64_t kTheme = 6;       ///< not today's theme
inline constexpr std::int64_t kDifficulty = 7;  ///< not the theme's level
inline constexpr std::int64_t kBuff = 8;
}  // namespace dungeon_start

/// A horde start of `stage` at `now` inside the start's write: the dungeon open, today's theme at
/// the player's level there, the buffs (`buffs`, the request's list) known and within the slots,
/// a try left; then the try is counted and the buffs kept. A dungeon_start outcome, or nothing
/// when a statement failed.
std::optional<std::int64_t> StartDungeonRun(const RuleContext& ctx, const TStageInfoData& stage,
                                            const nlohmann::json& buffs, std::int64_t now);

/// A horde run's end inside the end's write: `result` is the request's [level, all waves, normal,
/// elite and boss kills, score]; the level reached and the best score are kept (the score worked
/// out by the server), the clear reward opens when the server's wave table agrees that `round`
/// passed every wave. False when a statement failed.
bool EndDungeonRun(const RuleContext& ctx, std::int64_t stageIdx, std::int64_t round, const nlohmann::json& result,
                   std::int64_t now);

/// The horde league's week `now` lies in (weeks begin on the settlement weekday); nothing without
/// the horde dungeon's table record.
std::optional<std::int64_t> HordeWeekOf(const RuleContext& ctx, std::int64_t now);

/// The player's best score of each day of the league week `now` lies in, inside a read or write:
/// element 0 the week's first day, up to today (0 for a day without a run); empty without the
/// horde dungeon's table record, nothing when a statement failed.
std::optional<std::vector<std::int64_t>> HordeDayScoresOf(const RuleContext& ctx, std::int64_t now);

/// The grade (the reward table's key) a place and score reach in a tier; -1 for none.
std::int64_t HordeGradeOf(const ToolData& td, std::int64_t tier, std::int64_t rank, std::int64_t score);

/// The player's league tier inside a read or write (1 for a player who never played).
std::optional<std::int64_t> HordeTierOf(PlayerStore& store, std::int64_t user);

}  // namespace bunker_server
