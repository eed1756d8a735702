#pragma once
// "user.php" "tutorial" and "settutorial": the player's progress through the guided tutorials.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The tutorial rows of the rule table.
std::span<const RuleRow> TutorialRules();

}  // namespace bunker_server
