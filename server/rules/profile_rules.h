#pragma once
// The player's name: a new name is checked by the server itself (length, characters, the word
// filter, no other player holding it) and priced from its own shop table (the first change free,
// each later one one purchase of the name-change row), spent and stored in one write.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// Shortest and longest name, in UTF-16 units as the game counts them.
inline constexpr int kNickMinLength = 3;
inline constexpr int kNickMaxLength = 8;

std::span<const RuleRow> ProfileRules();

}  // namespace bunker_server
