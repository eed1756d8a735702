#pragma once
// The true odds of a draw group: what one draw gives, down through the sub-groups a prize may
// stand for, each prize's share being the product of the weights' shares along its way. The odds
// boxes show these shares and the stand-in server draws by the same weights.
#include <string>
#include <vector>

#include "tables/reward_info.h"

class TGachaData;
class TGachaGroupData;
class ToolData;

/// One prize a draw can end on, with its share of one draw (0 .. 1).
struct GachaShare {
  const TGachaData* entry = nullptr;
  RewardInfo reward;
  double share = 0.0;
};

/// Every prize one draw of `group` can end on at level `lv` (0: every level), a prize of a
/// sub-group standing in for the sub-group's own prizes, in table order. The shares add up to 1
/// (nothing for a group of no weight; a sub-group that is missing or of no weight is left out, so
/// the rest then adds up to less).
std::vector<GachaShare> GachaPrizeShares(const ToolData& td, const TGachaGroupData& group, int lv = 0);

/// The share of one entry of `group` itself: its weight over the group's weight at `lv`.
double GachaEntryShare(const TGachaGroupData& group, const TGachaData& entry, int lv = 0);

/// A share as a percentage with four decimals, point as separator: 0.0123 shows "1.2300%".
std::string FormatShare4(double share);
/// A share as a percentage with two decimals: 0.5 shows "50.00%".
std::string FormatShare2(double share);
