// The patrol's shared arithmetic: the cap from the boost items held, one hour's amount by the
// stage progress and the bonus, the chip hours carried, and the most a reward can give once its
// kits and draws are opened (what the server lets a claim ask for).
#include <gtest/gtest.h>

#include <map>

#include "table_fixture.h"
#include "tables/patrol_rule.h"

using table_test::Lines;

namespace {

std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/ItemInfo", Lines({"2,1,1,Coin,Normal,x,0,0,0,0,0,0,0,0,None",
                                "3,1,1,FreeCash,Normal,x,0,0,0,0,0,0,0,0,None",
                                // Two patrol-time boosts of 50 and a patrol bonus of 50.
                                "30,1,1,AutoRewardTime,Rare,x,0,0,50,0,0,0,0,0,None",
                                "31,1,1,AutoRewardTime,Rare,x,0,0,50,0,0,0,0,0,None",
                                "32,1,1,AutoReward,Rare,x,0,0,50,0,0,0,0,0,None",
                                // A kit opening group 1 once per piece, a box drawing group 2 once for its count.
                                "40,1,1,Gacha,Rare,x,0,0,1,0,0,0,0,0,None",
                                "41,1,1,Random,Rare,x,0,0,2,0,0,0,0,0,None"})},
      {"Datas/Gacha", Lines({"1,Item,2,100,50,0,0,", "1,Item,3,5,50,0,0,", "1,Item,2,300,1,0,0,",
                             "2,Item,3,1,10,0,0,", "2,Item,40,1,10,0,0,"})},
  });
}

TEST(PatrolRule, TheCapGrowsByTheBoostsHeldAndTheHourlyAmountByProgressAndBonus) {
  const auto td = Fixture();
  for (const auto& [held, hours] : std::map<int, int64_t>{{0, 8}, {1, 12}, {2, 16}}) {
    const double boost = patrol_rule::HeldValueSum(*td, EItemType::AutoRewardTime,
                                                   [held = held](int32_t idx) { return idx - 30 < held; });
    EXPECT_EQ(patrol_rule::MaxTimeMs(boost), hours * patrol_rule::kHourMs) << held << " boosts held";
  }
  EXPECT_EQ(patrol_rule::HeldValueSum(*td, EItemType::AutoReward, [](int32_t) { return true; }), 0.5);

  const patrol_rule::Rule& coin = patrol_rule::DefaultRules().front();
  EXPECT_EQ(coin.GetOneHourCnt(20, 4, 0.0), 20) << "8 + (20 + 4) / 2";
  EXPECT_EQ(coin.GetOneHourCnt(20, 4, 0.5), 30) << "20 + 12 x 50 / 100 + 8 x 50 / 100";
  EXPECT_EQ(coin.GetOneHourCnt(0, 0, -1.0), 8);
  const patrol_rule::Rule& baseKit = patrol_rule::DefaultRules()[2];
  EXPECT_EQ(baseKit.GetOneHourCnt(200, 200, 0.0), 1) << "no progress step";
  // A bonus of 0.125 rounds to 12 hundredths (half to even), divisions truncate: 8 + 0 + 0.
  EXPECT_EQ(coin.GetOneHourCnt(0, 1, 0.125), 8);

  struct Stack {
    int32_t hours, stack, interval, after;
  };
  for (const Stack s : {Stack{5, 3, 4, 0}, Stack{6, 3, 4, 1}, Stack{5, 3, 0, 8}, Stack{5, 3, -1, 0}}) {
    EXPECT_EQ(patrol_rule::ChipStackAfter(s.hours, s.stack, s.interval), s.after) << s.hours << "+" << s.stack << " / " << s.interval;
  }
}

TEST(PatrolRule, TheMostARewardGivesCountsEveryPrizeOfItsDrawsAtItsMost) {
  const auto td = Fixture();
  struct Case {
    RewardInfo reward;
    std::map<int32_t, int64_t> most;
  };
  const auto reward = [](ERewardType type, int32_t idx, int32_t cnt) {
    RewardInfo r;
    r.Type = type;
    r.Idx = idx;
    r.Cnt = cnt;
    return r;
  };
  const auto item = [&](int32_t idx, int32_t cnt) { return reward(ERewardType::Item, idx, cnt); };
  for (const Case& c : {
           Case{item(2, 160), {{2, 160}}},
           // Three kits, each one draw of group 1: at most 300 coins or 5 blue stones a draw.
           Case{item(40, 3), {{2, 900}, {3, 15}}},
           Case{reward(ERewardType::Gacha, 1, 2), {{2, 600}, {3, 10}}},
           // A box of 4 draws group 2 once with the count 4: 4 stones, or 4 kits opened.
           Case{item(41, 4), {{3, 4 * 5}, {2, 4 * 300}}},
       }) {
    std::map<int32_t, int64_t> most;
    ASSERT_TRUE(patrol_rule::AddMostOf(*td, c.reward, 1, most)) << c.reward.SendData();
    EXPECT_EQ(most, c.most) << c.reward.SendData();
  }
  std::map<int32_t, int64_t> none;
  EXPECT_FALSE(patrol_rule::AddMostOf(*td, item(99, 1), 1, none)) << "an item the tables lack";
  EXPECT_FALSE(patrol_rule::AddMostOf(*td, reward(ERewardType::Gacha, 77, 1), 1, none)) << "a group the tables lack";
}

}  // namespace
