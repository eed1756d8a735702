// The server's own draws: over many seeded draws each prize comes up as often as the odds box
// says, on a group whose sub-groups weigh unequally; groups that name each other in a ring are
// refused instead of drawn for ever.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "server/rules/gacha_draw.h"
#include "tables/gacha_odds.h"
#include "tables/shop_tables.h"
#include "tests/tables/table_fixture.h"

namespace {

using table_test::Lines;

std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({{"Datas/Gacha", Lines({"1,Gacha,2,1,70,0,0,", "1,Gacha,3,1,25,0,0,", "1,Item,9,2,5,0,0,",
                                                  "2,Item,101,1,1,0,0,", "2,Item,102,1,3,0,0,", "3,Item,201,1,1,0,0,",
                                                  "3,Item,202,1,1,0,0,", "3,Item,203,1,1,0,0,", "3,Item,204,1,1,0,0,",
                                                  "8,Gacha,9,1,1,0,0,", "9,Gacha,8,1,1,0,0,"})}});
}

RewardInfo Draws(int group, int cnt) {
  RewardInfo r;
  r.Type = ERewardType::Gacha;
  r.Idx = group;
  r.Cnt = cnt;
  return r;
}

TEST(GachaDraw, FrequenciesMatchTheShownOdds) {
  auto td = Fixture();
  constexpr int kDraws = 40000;
  std::mt19937_64 rng(20261231);
  bunker_server::Grant grant;
  bunker_server::AddReward(*td, Draws(1, kDraws), 1, 1, 0, rng, grant);
  ASSERT_TRUE(grant.ok);
  std::map<std::int64_t, int> seen;
  for (const auto& [idx, n] : grant.items) seen[idx] += 1;
  EXPECT_EQ(grant.items.size(), static_cast<std::size_t>(kDraws));
  const std::vector<GachaShare> shares = GachaPrizeShares(*td, *td->Get_TGachaGroup(1), 1);
  ASSERT_EQ(shares.size(), 7u);
  for (const GachaShare& s : shares) {
    const double freq = static_cast<double>(seen[s.reward.Idx]) / kDraws;
    // Five standard deviations of the count: a fault in either side shows, chance does not.
    const double sigma = std::sqrt(s.share * (1 - s.share) / kDraws);
    EXPECT_NEAR(freq, s.share, 5 * sigma) << "prize " << s.reward.Idx;
  }
  EXPECT_NEAR(shares[1].share, 0.7 * 3 / 4, 1e-12);
}

TEST(GachaDraw, GroupsInARingAreRefused) {
  auto td = Fixture();
  std::mt19937_64 rng(1);
  bunker_server::Grant grant;
  bunker_server::AddReward(*td, Draws(8, 1), 1, 1, 0, rng, grant);
  EXPECT_FALSE(grant.ok);
}

}  // namespace
