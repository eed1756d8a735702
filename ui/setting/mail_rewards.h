#pragma once
// The rewards a post shows: its rewards in order, each package replaced by what it holds.
#include <vector>

#include "tables/reward_info.h"

class ToolData;

/// `rewards` with every package unpacked (a package the table lacks stays as it is).
std::vector<RewardInfo> UnpackedMailRewards(const ToolData& td, const std::vector<RewardInfo>& rewards);
