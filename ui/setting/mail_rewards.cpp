#include "ui/setting/mail_rewards.h"

#include "battle/values/reward_values.h"

std::vector<RewardInfo> UnpackedMailRewards(const ToolData& td, const std::vector<RewardInfo>& rewards) {
  std::vector<RewardInfo> out;
  for (const RewardInfo& r : rewards) {
    std::vector<RewardInfo> part = RewardRules::GetUnPackRewardInfoList(td, r);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}
