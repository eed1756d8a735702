// Card trees from the condition table, and the weighted draw of a level-up offer.
#include <gtest/gtest.h>

#include <map>

#include "tests/tables/table_fixture.h"
#include "battle/values/card_tree.h"

using table_test::Lines;

namespace {
std::unique_ptr<ToolData> TreeFixture() {
  return table_test::Load({
      {"Datas/UnitInfo", Lines({"1,Unit,1001,1101,c,i,0,1,0,1", "2,Unit,1002,1102,c,i,0,1,0,1"})},
      {"Datas/CardInfo", Lines({"100,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add",
                                "101,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add",
                                "102,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add",
                                "200,Mix,1,1,x,1,2,1,10,0,0,-1,-1,Atk,1,1,Add",
                                "300,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add",
                                "301,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add"})},
      // 101 needs 100, 102 needs 101; the mix card needs hero 2 at rank 3 and card 100 (twice);
      // 300 and 301 unlock each other (a ring in the data).
      {"Datas/ActiveCondition_Card",
       Lines({"Card,101,,0,1,ActiveCard,100,0", "Card,102,,0,1,ActiveCard,101,0", "Card,200,,0,1,Rank,3,2",
              "Card,200,,0,1,ActiveCard,100,0", "Card,200,,0,2,ActiveCard,100,0", "Card,200,,0,2,Rank,3,77",
              "Card,301,,0,1,ActiveCard,300,0", "Card,300,,0,1,ActiveCard,301,0"})},
  });
}
}  // namespace

TEST(CardTrees, ChainsFollowTheCardsTheyUnlock) {
  auto td = TreeFixture();
  CardTrees trees;
  trees.CheckCardTree(*td);
  // Only 100 and 200 have trees of their own: 101, 102 have conditions, and so do 300, 301.
  ASSERT_EQ(trees.GetTrees().size(), 2u);
  EXPECT_EQ(trees.GetTrees()[0].first, 100);
  EXPECT_EQ(trees.GetTrees()[1].first, 200);

  const std::vector<TreeInfo>* t = trees.GetCardTree(102);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->size(), 1u);
  const TreeInfo& root = (*t)[0];
  EXPECT_EQ(root.Idx, 100);
  // 100 unlocks 101, and (once per condition line) the mix card 200.
  ASSERT_EQ(root.Next.size(), 3u);
  EXPECT_EQ(root.Next[0].Idx, 101);
  EXPECT_EQ(root.Next[1].Idx, 200);
  EXPECT_EQ(root.Next[2].Idx, 200);
  ASSERT_EQ(root.Next[0].Next.size(), 1u);
  EXPECT_EQ(root.Next[0].Next[0].Idx, 102);
  EXPECT_TRUE(root.Next[0].Next[0].Next.empty());
  EXPECT_EQ(trees.GetCardTreeFirstIdx(101), 100);
  EXPECT_EQ(trees.GetCardTreeFirstIdx(100), 100);

  // The mix card: its own rank node, hero 2 rank 3, card 100 once; unknown hero 77 skipped.
  const std::vector<TreeInfo>* mix = trees.GetCardTree(200);
  ASSERT_NE(mix, nullptr);
  ASSERT_EQ(mix->size(), 3u);
  EXPECT_EQ((*mix)[0].Type, EConditionType::Rank);
  EXPECT_EQ((*mix)[0].Idx, 1);
  EXPECT_EQ((*mix)[0].Rank, 2);
  EXPECT_EQ((*mix)[1].Type, EConditionType::Rank);
  EXPECT_EQ((*mix)[1].Idx, 2);
  EXPECT_EQ((*mix)[1].Rank, 3);
  EXPECT_EQ((*mix)[2].Type, EConditionType::ActiveCard);
  EXPECT_EQ((*mix)[2].Idx, 100);
  EXPECT_EQ((*mix)[2].Next.size(), 3u);  // card nodes of a mix tree grow their chains too

  // The ring 300 <-> 301 is in no tree and is not walked forever.
  EXPECT_EQ(trees.GetCardTreeFirstIdx(300), -1);
  EXPECT_EQ(trees.GetCardTree(300), nullptr);
  EXPECT_EQ(trees.GetCardTree(12345), nullptr);

  std::string dump;
  root.ToString(dump, 0, *td);
  EXPECT_NE(dump.find("\t\tActiveCard -> [ActiveCard, 102, 0, "), std::string::npos) << dump;
}

TEST(TreeInfo, RingStopsAtTheCardAlreadyOnThePath) {
  auto td = TreeFixture();
  TreeInfo node{EConditionType::ActiveCard, 300, 0, {}};
  node.SetNext(*td);
  ASSERT_EQ(node.Next.size(), 1u);
  EXPECT_EQ(node.Next[0].Idx, 301);
  EXPECT_TRUE(node.Next[0].Next.empty());  // 301 would unlock 300 again: stopped
  EXPECT_TRUE(node.IsMyCardTree(301));
  EXPECT_FALSE(node.IsMyCardTree(100));
}

namespace {
std::unique_ptr<ToolData> DrawFixture() {
  return table_test::Load({{"Datas/CardInfo", Lines({"1,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add",
                                                     "2,Normal,1,1,x,1,0,1,20,0,0,-1,-1,Atk,1,1,Add",
                                                     "3,Normal,1,1,x,1,0,1,30,0,0,-1,-1,Atk,1,1,Add",
                                                     "4,ActiveSkill,1,1,x,1,0,1,99,0,0,-1,-1,Atk,1,1,Add"})}});
}
CardDraw::WeightFn Weights(std::map<int, int> w) {
  return [w](const TCardInfoData& c, const std::vector<const TCardInfoData*>&) { return w.at(c.Idx); };
}
}  // namespace

TEST(CardDraw, SingleDrawsFollowTheWeights) {
  auto td = DrawFixture();
  engine::Random random(2024);
  std::map<int, int> seen;
  const int n = 60000;
  for (int i = 0; i < n; ++i) {
    auto got = CardDraw::Draw(*td, Weights({{1, 10}, {2, 20}, {3, 30}}), 1, {}, {}, random);
    ASSERT_EQ(got.size(), 1u);
    ++seen[got[0]->Idx];
  }
  EXPECT_EQ(seen.count(4), 0u);  // active-skill cards are never offered
  EXPECT_NEAR(seen[1] / double(n), 10.0 / 60, 0.01);
  EXPECT_NEAR(seen[2] / double(n), 20.0 / 60, 0.01);
  EXPECT_NEAR(seen[3] / double(n), 30.0 / 60, 0.01);
}

TEST(CardDraw, NonPositiveWeightsTakeNoShare) {
  auto td = DrawFixture();
  engine::Random random(9);
  std::map<int, int> seen;
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    auto got = CardDraw::Draw(*td, Weights({{1, 10}, {2, -10}, {3, 5}}), 1, {}, {}, random);
    ASSERT_EQ(got.size(), 1u);
    ++seen[got[0]->Idx];
  }
  // With the negative weight in the sum card 3 could never come; it now has its third.
  EXPECT_EQ(seen[2], 0);
  EXPECT_NEAR(seen[1] / double(n), 2.0 / 3, 0.015);
  EXPECT_NEAR(seen[3] / double(n), 1.0 / 3, 0.015);
}

TEST(CardDraw, OffersAreDistinctAndEndWhenThePoolRunsDry) {
  auto td = DrawFixture();
  engine::Random random(5);
  for (int i = 0; i < 200; ++i) {
    auto got = CardDraw::Draw(*td, Weights({{1, 10}, {2, 20}, {3, 30}}), 3, {}, {}, random);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_NE(got[0], got[2]);
  }
  auto usedTwo = [](const TCardInfoData& c) { return c.Idx != 3; };
  EXPECT_EQ(CardDraw::Draw(*td, Weights({{1, 10}, {2, 20}, {3, 30}}), 3, usedTwo, {}, random).size(), 2u);
  // A zero weight is never drawn, even alone; an all-zero pool gives an empty offer.
  auto only1 = [](const TCardInfoData& c) { return c.Idx == 1; };
  EXPECT_TRUE(CardDraw::Draw(*td, Weights({{1, 0}, {2, 0}, {3, 0}}), 3, only1, {}, random).empty());
  EXPECT_TRUE(CardDraw::Draw(*td, Weights({{1, 0}, {2, -4}, {3, 0}}), 5, {}, {}, random).empty());
  // The list check sees the offer so far.
  auto noTwoAfterOne = [](const TCardInfoData& c, const std::vector<const TCardInfoData*>& so) {
    return so.empty() ? c.Idx == 1 : c.Idx != 2;
  };
  auto got = CardDraw::Draw(*td, Weights({{1, 10}, {2, 20}, {3, 30}}), 3, {}, noTwoAfterOne, random);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->Idx, 1);
  EXPECT_EQ(got[1]->Idx, 3);
}

TEST(CardDraw, SameSeedSameOffer) {
  auto td = DrawFixture();
  engine::Random a(77);
  engine::Random b(77);
  for (int i = 0; i < 50; ++i) {
    auto x = CardDraw::Draw(*td, Weights({{1, 10}, {2, 20}, {3, 30}}), 2, {}, {}, a);
    auto y = CardDraw::Draw(*td, Weights({{1, 10}, {2, 20}, {3, 30}}), 2, {}, {}, b);
    EXPECT_EQ(x, y);
  }
}
