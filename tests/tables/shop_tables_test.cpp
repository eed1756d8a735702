// Shop offers, offer conditions, packages and draw groups.
#include <gtest/gtest.h>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// A shop line: index, next, group, sorting order, store.
std::string Shop(int idx, int next, const char* group, int sort, const char* market = "All", const char* reward = "Item|2|500",
                 const char* events = "ios|google|one") {
  return std::to_string(idx) + "," + std::to_string(next) + ",80001,85001,Shop/Item,UI/Icon," + market + "," + group +
         ",0," + std::to_string(sort) + ",Item,4,30,10,100,20,BuyTime,60,ServerResetTime,1440,5," + reward + "," + events +
         ",10,0";
}

std::unique_ptr<ToolData> Fixture() {
  std::string shop = Shop(10, 11, "StepPackage", 1) + "\r\n" + Shop(11, 12, "StepPackage", 2) + "\r\n" +
                     Shop(12, 0, "StepPackage", 3) + "\r\n" + Shop(700, 0, "Coin", 0) + "\r\n" +
                     Shop(700, 0, "Coin", 9, "All", "") + "\r\n" + Shop(701, 0, "Coin", 1, "Apple") + "\r\n" +
                     Shop(702, 0, "Coin", 2, "Google", "Item|4", "") + "\r\n";
  return table_test::Load({
      {"Datas/ShopInfo", shop},
      {"Datas/ShopCondition", Lines({"10,Limited,Refine,3,StageFailCount,2,RefineCount,1,1,1,5,20,700,0,3,2,2,0,0,0",
                                     "11,Equip,None,0,RefineCount,3,RefineCount,3,0,0,0,0,0,0,0,0,0,0,0,0",
                                     "10,Break,Break,0,None,0,None,0,0,0,0,0,0,0,0,0,0,0,0,0"})},
      {"Datas/PackageInfo", Lines({"9,2,Item,5,1", "9,1,Item,8,1", "9,1,Item,3,1", "9,3,None,0,0", "4,1,None,0,0"})},
      {"Datas/Gacha", Lines({"1,Item,2,500,40,0,0,", "1,Item,8,1,0,0,0,#ff0000", "1,Item,3,10,15,10,0,notacolour",
                             "1,Item,9,7,5,0,0,ff0000"})},
      {"Datas/ItemInfo", Lines({"9,1,1,Random,Rare,x,0,0,0,0,0,0,0,0,None"})},
  });
}

TEST(ShopTables, ReadAnOfferFieldByField) {
  auto td = Fixture();
  const TShopInfoData* s = td->GetShopInfo(10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_NextIdx, 11);
  EXPECT_EQ(s->m_LoadInfo, "Shop/Item");
  EXPECT_EQ(s->m_Group, EShopGroupType::StepPackage);
  EXPECT_EQ(s->m_SortingOrder, 1);
  EXPECT_EQ(s->m_Price.Type, EPriceType::Item);
  EXPECT_EQ(s->m_Price.Value, 4);
  EXPECT_EQ(s->m_Price.Cnt, 30);
  EXPECT_EQ(s->m_Price.UP, 10);
  EXPECT_EQ(s->m_Price.MAX, 100);
  EXPECT_EQ(s->m_Price.Sale, 20);
  EXPECT_EQ(s->ReBuyInitInfo.Type, ETimeInitType::BuyTime);
  EXPECT_EQ(s->ReBuyInitInfo.Value, 60);
  EXPECT_EQ(s->LimitInitInfo.Type, ETimeInitType::ServerResetTime);
  EXPECT_EQ(s->Limit, 5);
  EXPECT_EQ(s->Reward.Type, ERewardType::Item);
  EXPECT_EQ(s->Reward.Cnt, 500);
  EXPECT_TRUE(s->IsPostReward());
  EXPECT_EQ(s->m_EventKey, "google");
  EXPECT_EQ(s->m_Values, (std::array<int, 2>{10, 0}));
  const TShopInfoData* partial = td->GetShopInfo(702);
  EXPECT_EQ(partial->Reward.Idx, 4);
  EXPECT_EQ(partial->Reward.Cnt, 0) << "a missing part reads as 0";
  EXPECT_EQ(partial->m_EventKey, "");
}

TEST(ShopTables, OtherStoresAreDroppedAndRepeatedIndicesStayInTheLists) {
  auto td = Fixture();
  EXPECT_EQ(td->GetShopInfo(701), nullptr) << "an Apple line on a Google device";
  EXPECT_NE(td->GetShopInfo(702), nullptr);
  EXPECT_EQ(td->GetShopInfo(700)->m_SortingOrder, 0) << "the first line of an index";
  EXPECT_EQ(td->GetShopGroupInfos(EShopGroupType::Coin).size(), 3u);
  EXPECT_EQ(td->GetAllShopInfos().size(), 6u);
  EXPECT_TRUE(td->GetShopGroupInfos(EShopGroupType::Gacha).empty());
  auto apple = table_test::Load({{"Datas/ShopInfo", Shop(701, 0, "Coin", 1, "Apple") + "\r\n"}}, EMarketType::Apple);
  EXPECT_NE(apple->GetShopInfo(701), nullptr);
  EXPECT_EQ(apple->GetShopInfo(701)->m_EventKey, "ios");
}

TEST(ShopTables, ChainsListOnlyTheirFirstOffer) {
  auto td = Fixture();
  auto first = td->GetShopGroupInfos_CheckNext(EShopGroupType::StepPackage);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->m_Idx, 10);
  EXPECT_TRUE(td->GetShopGroupInfos_CheckNext(EShopGroupType::Gacha).empty());
  auto some = td->GetAllShopInfos({EShopGroupType::Coin, EShopGroupType::Cash});
  EXPECT_EQ(some.size(), 3u);
}

TEST(ShopConditionTables, IndexesAndOrder) {
  auto td = Fixture();
  EXPECT_EQ(td->GetShopCondition(10)->m_Group, EShopCondGroup::Limited) << "first line of an offer";
  EXPECT_EQ(td->GetAllShopConditions().size(), 3u);
  EXPECT_EQ(td->GetShopConditionGroup(EShopCondGroup::Break).size(), 1u);
  EXPECT_EQ(td->GetShopConditionCondType(EShopCondType::RefineCount).size(), 2u) << "each condition once";
  EXPECT_TRUE(td->GetShopConditionCondType(EShopCondType::None).empty());
  const TShopConditionData* c = td->GetShopCondition(10);
  EXPECT_EQ(c->m_LvMax, 20);
  EXPECT_EQ(c->m_LvIgnoreIdx, 700);
  EXPECT_EQ(c->m_BlockCount, 2);
  EXPECT_TRUE(td->GetShopCondition(11)->IsHigherThan(*td, c));
  EXPECT_FALSE(c->IsHigherThan(*td, c));
  EXPECT_TRUE(c->IsHigherThan(*td, nullptr));
  EXPECT_EQ(c->GetTrackOrder(*td), 1);
}

struct Facts : ShopConditionFacts {
  int stage = 5, lv = 10, bought = 0;
  std::vector<const TItemInfoData*> deck;
  int ClearStageNo_Normal() const override { return stage; }
  int UserLV() const override { return lv; }
  int BuyCnt(int) const override { return bought; }
  std::vector<const TItemInfoData*> DeckEquips() const override { return deck; }
};

TEST(ShopConditionTables, CommonChecksOfAConditionalOffer) {
  auto td = Fixture();
  const TShopConditionData* c = td->GetShopCondition(10);
  Facts f;
  EXPECT_TRUE(c->IsCommonCondition(f));
  f.stage = 2;
  EXPECT_FALSE(c->IsCommonCondition(f)) << "stage 3 must be cleared";
  f.stage = 5;
  f.lv = 4;
  EXPECT_FALSE(c->IsCommonCondition(f));
  f.lv = 21;
  EXPECT_FALSE(c->IsCommonCondition(f)) << "above the level window";
  f.bought = 1;
  EXPECT_TRUE(c->IsCommonCondition(f)) << "unless the named offer was bought";
  TItemInfoData strong, weak;
  strong.Grade = EGrade::Epic;
  strong.Value = {1, 0, 2, 0};
  weak.Grade = EGrade::Rare;
  weak.Value = {1, 0, 5, 0};
  f.deck = {&strong, &weak, nullptr, &strong};
  EXPECT_EQ(c->GetBlockEquipCount(f), 2);
  EXPECT_FALSE(c->IsCommonCondition(f)) << "two blocking pieces reach the block count";
}

TEST(PackageTables, LinesSortedByOrderThenRewardIndex) {
  auto td = Fixture();
  const TPackageGroupData* p = td->Get_TPackageInfo(9);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Reward.size(), 3u);
  EXPECT_EQ(p->Reward[0].Idx, 3);
  EXPECT_EQ(p->Reward[1].Idx, 8);
  EXPECT_EQ(p->Reward[2].Idx, 5);
  EXPECT_EQ(p->GetReward(1)->Idx, 3);
  EXPECT_EQ(p->GetReward(3), nullptr);
  ASSERT_NE(td->Get_TPackageInfo(4), nullptr) << "a package of only None lines still exists";
  EXPECT_TRUE(td->Get_TPackageInfo(4)->Reward.empty());
  EXPECT_EQ(td->Get_TPackageInfo(5), nullptr);
}

TEST(GachaTables, WeightsLevelsColoursAndPositions) {
  auto td = Fixture();
  const TGachaGroupData* g = td->Get_TGachaGroup(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(td->Gadha.AllList.size(), 4u);
  ASSERT_EQ(g->m_Datas.size(), 3u) << "a weight of 0 stays out of the group";
  EXPECT_FLOAT_EQ(g->m_Datas[0]->m_Col_r, 1.0f);
  EXPECT_FLOAT_EQ(g->m_Datas[0]->m_Col_g, 1.0f) << "empty colour: white";
  EXPECT_FLOAT_EQ(g->m_Datas[1]->m_Col_r, 0.0f) << "unreadable colour: black";
  EXPECT_FLOAT_EQ(g->m_Datas[1]->m_Col_a, 1.0f);
  EXPECT_FLOAT_EQ(g->m_Datas[2]->m_Col_r, 1.0f);
  EXPECT_FLOAT_EQ(g->m_Datas[2]->m_Col_g, 0.0f);
  EXPECT_EQ(g->Get_GachaDataList(10).size(), 3u);
  EXPECT_EQ(g->Get_GachaDataList(9).size(), 2u);
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = 3;
  r.Cnt = 10;
  EXPECT_EQ(g->GetPos(*td, r), 1);
  r.Idx = 77;
  r.Cnt = 7;
  EXPECT_EQ(g->GetPos(*td, r), 2) << "falls back to a random item of the same count";
  r.Cnt = 8;
  EXPECT_EQ(g->GetPos(*td, r), -1);
  EXPECT_EQ(td->Get_TGachaGroup(2), nullptr);
}
}  // namespace
