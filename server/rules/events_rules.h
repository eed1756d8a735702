#pragma once
// Events: the events the server runs (its own table, read at start), the player's progress in
// them and the claim of their rewards. A season pass takes a step's normal reward or a bought
// pass's once the event's mission reached the step's count; a step package releases one step per
// daily reset since its purchase; a seven-day event's mileage missions give a normal reward and,
// with the premium row bought, a premium one. Each claim is marked in the write that grants it,
// so a replay grants nothing.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "user.php" "eventinfo", "eventuserinfo", "eventreward".
std::span<const RuleRow> EventsRules();

}  // namespace bunker_server
