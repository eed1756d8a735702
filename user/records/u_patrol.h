#pragma once
// The patrol, the game's idle reward: patrol hours gather from a server time up to a cap and are
// collected as coins, kits and chip chests. The player state keeps the patrol's times; the reward
// rules of each item are shared with the server (tables/patrol_rule.h).
#include "tables/patrol_rule.h"

/// Patrol cap in hours without boosts.
inline constexpr int kDefaultPatrolMaxHours = patrol_rule::kDefaultMaxHours;
/// One patrol hour in milliseconds.
inline constexpr int64_t kPatrolHourMs = patrol_rule::kHourMs;

/// Reward rule of one patrol item.
using UPatrolItem = patrol_rule::Rule;
