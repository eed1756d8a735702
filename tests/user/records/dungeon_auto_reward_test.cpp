// The horde dungeon's pending automatic rewards taken by the lobby: the list they make, the text
// emptied, nothing taken twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/records/dungeon_auto_reward.h"
#include "user/records/u_stage.h"

namespace {

TEST(DungeonAutoReward, ThePendingTextBecomesItsRewardsOnceAndIsEmptied) {
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, int32_t>> rewards;  ///< (item, count)
  };
  const Case cases[] = {
      {"", {}},
      {"Item|2|100", {{2, 100}}},
      {"Item|2|100|Item|3|5", {{2, 100}, {3, 5}}},
      {"Item|2|100|Nothing|1|1", {{2, 100}}},
      {"Item|2|100|Item|3", {{2, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UStage_Dungeon d;
    d.AutoReward = c.text;
    const std::vector<RewardInfo> taken = TakeDungeonAutoReward(d);
    ASSERT_EQ(taken.size(), c.rewards.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].Type, ERewardType::Item);
      EXPECT_EQ(taken[i].Idx, c.rewards[i].first);
      EXPECT_EQ(taken[i].Cnt, c.rewards[i].second);
    }
    EXPECT_TRUE(d.AutoReward.empty());
    EXPECT_TRUE(TakeDungeonAutoReward(d).empty()) << "taken once";
  }
}

}  // namespace
