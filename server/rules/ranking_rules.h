#pragma once
// The rankings and their likes: the normal stage ranking worked out from every player's stored
// best clear, the horde league from the week's best scores in the player's tier, the likes a
// player gives (never to themself, once a day per player, at most the configured number a day,
// each paid with the configured reward) and the count given today.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "rank.php" "rankinfo", "ranklike", "ranklikecount".
std::span<const RuleRow> RankingRules();

}  // namespace bunker_server
