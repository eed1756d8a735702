// The true odds of a draw group through its sub-groups, and how a share is written.
#include <gtest/gtest.h>

#include <numeric>

#include "table_fixture.h"
#include "tables/gacha_odds.h"
#include "tables/shop_tables.h"

namespace {

using table_test::Lines;

// Group 1: sub-group 2 (four chips) at weight 70, sub-group 3 (six chips) at 30, a plain prize at
// weight 0 (never drawn) and one for level 5 on. Group 4: the same sub-groups weighted by their
// sizes. Group 5 names a sub-group that does not exist beside a plain prize.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({{"Datas/Gacha", Lines({"1,Gacha,2,1,70,0,0,", "1,Gacha,3,1,30,0,0,", "1,Item,7,1,0,0,0,",
                                                  "1,Item,8,1,100,5,0,", "2,Item,101,1,1,0,0,", "2,Item,102,1,1,0,0,",
                                                  "2,Item,103,1,1,0,0,", "2,Item,104,1,1,0,0,", "3,Item,201,1,1,0,0,",
                                                  "3,Item,202,1,1,0,0,", "3,Item,203,1,1,0,0,", "3,Item,204,1,1,0,0,",
                                                  "3,Item,205,1,1,0,0,", "3,Item,206,1,1,0,0,", "4,Gacha,2,1,4,0,0,",
                                                  "4,Gacha,3,1,6,0,0,", "5,Gacha,99,1,50,0,0,", "5,Item,9,3,50,0,0,"})}});
}

TEST(GachaOdds, SharesFollowTheWeightsDownTheSubGroups) {
  auto td = Fixture();
  struct Case {
    int group, lv;
    std::size_t prizes;
    int idx;
    double share;
  };
  const Case cases[] = {
      {1, 1, 10, 101, 0.7 / 4}, {1, 1, 10, 206, 0.3 / 6},          // unequal sub-group weights
      {1, 5, 11, 101, 0.7 * 100 / 200 / 4}, {1, 5, 11, 8, 0.5},    // the level-5 prize joins
      {4, 1, 10, 101, 0.1}, {4, 1, 10, 206, 0.1},                  // equal weights: one in ten
      {5, 1, 1, 9, 0.5},                                           // a missing sub-group is left out
  };
  for (const Case& c : cases) {
    const TGachaGroupData* g = td->Get_TGachaGroup(c.group);
    ASSERT_NE(g, nullptr);
    const std::vector<GachaShare> shares = GachaPrizeShares(*td, *g, c.lv);
    EXPECT_EQ(shares.size(), c.prizes) << c.group << "@" << c.lv;
    const auto it = std::find_if(shares.begin(), shares.end(), [&](const GachaShare& s) { return s.reward.Idx == c.idx; });
    ASSERT_NE(it, shares.end()) << c.idx;
    EXPECT_NEAR(it->share, c.share, 1e-12) << c.group << "/" << c.idx << "@" << c.lv;
    if (c.group != 5) {
      const double sum = std::accumulate(shares.begin(), shares.end(), 0.0,
                                         [](double a, const GachaShare& s) { return a + s.share; });
      EXPECT_NEAR(sum, 1.0, 1e-12);
    }
  }
  const TGachaGroupData* g1 = td->Get_TGachaGroup(1);
  EXPECT_NEAR(GachaEntryShare(*g1, *g1->m_Datas[0], 1), 0.7, 1e-12);
}

TEST(GachaOdds, SharesAreWrittenAsPercentages) {
  EXPECT_EQ(FormatShare4(0.0123), "1.2300%");
  EXPECT_EQ(FormatShare4(1.0), "100.0000%");
  EXPECT_EQ(FormatShare4(0.0), "0.0000%");
  EXPECT_EQ(FormatShare2(0.5), "50.00%");
  EXPECT_EQ(FormatShare2(0.1), "10.00%");
}

}  // namespace
