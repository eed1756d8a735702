#pragma once
// The player's own state: the configuration answered before sign-in, the full user read, and
// the level paid from experience.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "user.php" "conf", "playinfo", "levelup".
std::span<const RuleRow> UserRules();

}  // namespace bunker_server
