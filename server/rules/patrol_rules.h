#pragma once
// The patrol: the moment a player's patrol time counts from and the chip hours carried, the
// collect of the gathered hours and the fast patrol bought from its shop rows. The client works
// out the rewards and sends them as text; the server works out from its own clock, the boost
// items held and the stage progress what those hours (or the fast patrol) can give at the most,
// refuses a list beyond it, and grants the list, books the buy and moves the patrol clock in one
// write.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "patrol.php" "patrol", "patrolreward".
std::span<const RuleRow> PatrolRules();

}  // namespace bunker_server
