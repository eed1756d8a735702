#pragma once
// Accounts: sign-in (a guest's install id or a provider's id token), linking a provider account
// to the signed-in player, and deleting the account.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "user.php" "userauth", "checklink", "deleteaccount".
std::span<const RuleRow> AccountsRules();

}  // namespace bunker_server
