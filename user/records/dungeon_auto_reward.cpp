/*
 * Parses the pending text before clearing it, so the rewards are handed over once.
 */
#include "user/records/dungeon_auto_reward.h"

#include "user/records/u_stage.h"

std::vector<RewardInfo> TakeDungeonAutoReward(UStage_Dungeon& dungeon) {
  if (dungeon.AutoReward.empty()) return {};
  std::vector<RewardInfo> out = RewardInfo::Create(dungeon.AutoReward);
  dungeon.AutoReward.clear();
  return out;
}
