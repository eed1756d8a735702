#pragma once
// The patrol, the game's idle reward: patrol hours gather from a server time up to a cap and are
// collected as coins, kits and chip chests. The player state keeps the patrol's times; the reward
// rules of each item are records of this kind.
#include <cstdint>
#include <utility>
#include <vector>

#include "tables/table_enums_items.h"

/// Patrol cap in hours without boosts.
inline constexpr int kDefaultPatrolMaxHours = 8;
/// One patrol hour in milliseconds.
inline constexpr int64_t kPatrolHourMs = 3'600'000;

/// Reward rule of one patrol item.
struct UPatrolItem {
  EItemIdx Idx = EItemIdx::None;
  int32_t DefaultValue = 0;   ///< base amount
  int32_t StageInterval = 0;  ///< stage-number step of the progress bonus; below 1: none
  int32_t IntervalValue = 0;  ///< amount added per step
  int32_t GetHourInterval = 1;  ///< patrol hours per reward unit (the chip chest)
};

/// The collected patrol's rules, in order.
inline const std::vector<std::pair<EItemIdx, UPatrolItem>>& DefaultPatrolItemRules() {
  static const std::vector<std::pair<EItemIdx, UPatrolItem>> rules{
      {EItemIdx::Coin, {EItemIdx::Coin, 8, 2, 1, 1}},
      {EItemIdx::RandomKit, {EItemIdx::RandomKit, 2, 8, 1, 1}},
      {EItemIdx::BaseKit, {EItemIdx::BaseKit, 1, 0, 0, 1}},
      {EItemIdx::Random_Chip_Chest, {EItemIdx::Random_Chip_Chest, 1, 0, 0, 4}},
  };
  return rules;
}

/// The fast patrol's rules, in order.
inline const std::vector<std::pair<EItemIdx, UPatrolItem>>& FastPatrolItemRules() {
  static const std::vector<std::pair<EItemIdx, UPatrolItem>> rules{
      {EItemIdx::Coin, {EItemIdx::Coin, 150, 5, 4, 1}},
      {EItemIdx::RandomKit, {EItemIdx::RandomKit, 45, 10, 3, 1}},
      {EItemIdx::BaseKit, {EItemIdx::BaseKit, 5, 0, 0, 1}},
      {EItemIdx::Exp, {EItemIdx::Exp, 15, 0, 0, 1}},
  };
  return rules;
}
