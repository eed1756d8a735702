#pragma once
// The stand-in server's rules for equipment and chips: equipment position level-ups (one and
// several), dismantles, option refines, item locks, chip mixes and chip option changes. Costs,
// yields and draws are decided from the server's own tables, configuration and seeded draws, in
// one write each.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows of the request table.
std::span<const RuleRow> EquipmentRules();

}  // namespace bunker_server
