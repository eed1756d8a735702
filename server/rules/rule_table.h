#pragma once
// The one table of requests: the rows every area registers (server/rules/<area>_rules.cpp),
// gathered in the order of kRuleAreas (rule_table.cpp). A pair with no row answers ERROR_API.
#include <span>
#include <string_view>
#include <vector>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// Every row of every area.
std::vector<RuleRow> RuleTable();

/// The row of (api, mode) in `table`; null when the server has no handler for it.
const RuleRow* FindRule(std::span<const RuleRow> table, std::string_view api, std::string_view mode);

}  // namespace bunker_server
