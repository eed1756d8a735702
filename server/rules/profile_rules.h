#pragma once
// The player's name and profile: a new name is checked by the server itself (length, characters,
// the word filter, no other player holding it) and priced from its own shop table (the first
// change free, each later one one purchase of the name-change row), spent and stored in one
// write; a profile picture or frame is taken only when the player has unlocked it.
#include <cstdint>
#include <span>
#include <utility>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// Shortest and longest name, in UTF-16 units as the game counts them.
inline constexpr int kNickMinLength = 3;
inline constexpr int kNickMaxLength = 8;

class PlayerStore;

/// The area's rows: "user.php" "changenick", "changeprofile".
std::span<const RuleRow> ProfileRules();

/// The chosen profile picture and frame of a player (0, 0 when none or on a failed read); call
/// inside a Read or Write.
std::pair<std::int64_t, std::int64_t> ProfileOf(PlayerStore& store, std::int64_t user);

}  // namespace bunker_server
