#pragma once
// Free energy supplies: made on the server clock by the shared making rule from the server's own
// configuration, listed, and claimed one by one (by key time) or all at once.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "energy.php" "energysupply", "energysupplyreceive".
std::span<const RuleRow> EnergyRules();

}  // namespace bunker_server
