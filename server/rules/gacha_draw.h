#pragma once
// The server's own draws: the prizes a reward gives (items as they are, a package's lines, draws
// of a draw group by weight at the player's level, down through its sub-groups), from a random
// source of the server's seeded once per request. Every rule that grants a draw uses it.
#include <cstdint>
#include <random>

#include "server/rules/rule_answer.h"
#include "tables/reward_info.h"

class ToolData;

namespace bunker_server {

/// What a reward grants; `ok` false when some part of it cannot be granted (the caller refuses).
struct Grant {
  GrantedItems items;
  bool ok = true;
};

/// A random source seeded afresh for one request.
std::mt19937_64 DrawSource();

/// Adds what `times` of `reward` give at level `lv` into `out`; a draw group with `pick` above 0
/// gives that prize, which must be one of the group's.
void AddReward(const ToolData& tables, const RewardInfo& reward, std::int64_t times, std::int64_t lv, std::int64_t pick,
               std::mt19937_64& rng, Grant& out);

}  // namespace bunker_server
