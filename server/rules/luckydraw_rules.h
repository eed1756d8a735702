#pragma once
// Lucky draws: timed events with their own draw shop. A draw is a weighted pick from the event's
// draw group by the player's seeded generator, paid at the shop row's stepped price and counted
// toward the event's ceiling, all in one write; a full ceiling stops the draws until its reward
// is received, and a choosable ceiling needs its reward picked before the first draw. The
// server keeps each player's ceiling state and the winners board, and counts the event's day and
// draw-count missions from the draws it made.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "server/rules/rule_row.h"

namespace bunker_server {

struct EventDef;

/// The area's rows: "payment.php" "luckydraw"; "user.php" "luckydrawpick", "luckydrawceil",
/// "luckydrawrecord".
std::span<const RuleRow> LuckyDrawRules();

/// The lucky draw's missions made for the player when missing: its draw-count missions for the
/// event's period and today's day missions (yesterday's dropped). Call inside a write.
bool MakeLuckyDrawMissions(const RuleContext& ctx, const EventDef& def, std::int64_t stime, std::int64_t etime,
                           std::int64_t now);

/// The player's state of a lucky draw as the user-event text "ceiling count|pick|ready"; nothing
/// when a statement failed. Call inside a Read or Write.
std::optional<std::string> LuckyDrawUserText(const RuleContext& ctx, const EventDef& def);

}  // namespace bunker_server
