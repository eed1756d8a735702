// The shared item widgets on the shipped item templates in a game in the lobby: counts of the
// listed items (the permanent sign), converted rewards, the reward holder's looks, the price tag
// (have/need colours, purchases left), the star row and the chance texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/obj_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/item_tables.h"
#include "items_fixture.h"
#include "ui/items/item_detail.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/items/item_widgets.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"

namespace bunker_test {
namespace {

constexpr int kCoin = 2;
constexpr int kGem = 3;
constexpr int kGameSpeed = 14;  // a timed item
constexpr int kChip = 20011;

constexpr auto Item = &ItemReward;

struct ItemWidgets : ::testing::Test {
  ItemsFixture f;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }
  template <typename T>
  T* Make(const char* path) {
    return f.Make<T>(path);
  }
};

TEST_F(ItemWidgets, ListedItemCountsShowThePermanentSignOnlyForATimedItemAt36500) {
  struct Case {
    int idx;
    int count;
    const char* shown;
  };
  const Case cases[] = {
      {kGameSpeed, 36500, "∞"},
      {kGameSpeed, 36499, "x36499"},
      {kCoin, 36500, "x36500"},
      {kCoin, 0, "x0"},
  };
  auto* item = Make<Item_Info_Item>("Item/Item/Item_Info_Item");
  ASSERT_NE(item, nullptr);
  for (const Case& c : cases) {
    item->SetData(Item(c.idx, c.count), false, false);
    EXPECT_EQ(item->Cnt->text, c.shown) << c.idx << " x" << c.count;
  }
}

TEST_F(ItemWidgets, ARewardShownWithChangeShowsWhatItTurnedInto) {
  RewardInfo coin = Item(kCoin, 100);
  coin.Change = std::make_shared<RewardInfo>(Item(kGem, 7));
  auto* holder = Make<Item_Info_Reward>("Item/Item/Item_Info_Reward");
  ASSERT_NE(holder, nullptr);
  RewardInfo clicked;
  holder->SetReward(coin, EViewChangeMode::Change, [&](const RewardInfo& r) { clicked = r; });
  auto* look = holder->GetIcon<Item_Info_Item>(EItemType::FreeCash);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->Cnt->text, "x7");
  ASSERT_NE(look->ItemData, nullptr);
  EXPECT_EQ(look->ItemData->Idx, kGem);
  look->OnClick();
  EXPECT_EQ(clicked.Idx, kGem);  // the touch reports the shown reward
  holder->SetReward(coin, EViewChangeMode::None, {});
  EXPECT_EQ(look->Cnt->text, "x100");
}

TEST_F(ItemWidgets, ARewardHolderMakesOneLookPerKindAndKeepsIt) {
  auto* holder = Make<Item_Info_Reward>("Item/Item/Item_Info_Reward");
  ASSERT_NE(holder, nullptr);
  holder->SetData(EItemType::Chip);
  engine::Object* chip = holder->GetIcon<Item_Info_Chip>(EItemType::Chip)->GetObject();
  holder->SetData(EItemType::Coin);
  EXPECT_FALSE(chip->ActiveSelf());
  holder->SetData(EItemType::Cash);  // another plain item: the same generic look
  holder->SetData(EItemType::Chip);
  EXPECT_EQ(holder->LookCount(), 2u);
  EXPECT_EQ(holder->GetIcon<Item_Info_Chip>(EItemType::Chip)->GetObject(), chip);
  EXPECT_TRUE(chip->ActiveSelf());
  EXPECT_FALSE(holder->GetIcon<Item_Info_Item>(EItemType::Coin)->GetObject()->ActiveSelf());
}

TEST_F(ItemWidgets, APriceColoursTheHeldCountAndCountsPurchasesLeftFromZero) {
  auto* price = Make<Item_Price>("Test/Item_Price");
  ASSERT_NE(price, nullptr);
  price->SetPrice(EPriceType::Item, kCoin, 3, 5);
  EXPECT_EQ(price->Price->text, "<color=#ff772b>3</color>/5");
  price->SetPrice(EPriceType::Item, kCoin, 5, 5);
  EXPECT_EQ(price->Price->text, "<color=#9ae03b>5</color>/5");
  price->SetPrice(EPriceType::Item, kCoin, 3, 5, {}, {}, Item_Price::PriceFormat::Price);
  EXPECT_EQ(price->Price->text, "<color=#ff772b>5</color>");
  EXPECT_TRUE(price->IconPanel->ActiveSelf());
  price->SetPrice(EPriceType::None, 0, 0, 0);
  EXPECT_FALSE(price->IconPanel->ActiveSelf());  // free: no currency

  // Seven purchases counted against a limit of five (the patrol offer): none left, never -2.
  UserInfo* user = ObjMng::USER();
  ASSERT_NE(user, nullptr);
  ShopBuyInfo& buys = user->GetBuyInfo(39);
  buys.Cnt = 7;
  buys.BTime = user->ServerTimeMs();
  price->SetPrice(39, Item_Price::PriceFormat::Cnt);
  EXPECT_EQ(price->Price->text, "0/5");
  EXPECT_EQ(price->sCntCnt->text, "0/5");
}

TEST_F(ItemWidgets, AStarRowShowsTheAskedSlotsOrNothingChanges) {
  auto* stars = Make<Item_Star>("Test/Item_Star");
  ASSERT_NE(stars, nullptr);
  stars->SetData(3, 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(stars->Stars[static_cast<std::size_t>(i)]->ActiveSelf(), i < 3) << i;
    EXPECT_EQ(stars->On[static_cast<std::size_t>(i)]->ActiveSelf(), i < 1) << i;
  }
  stars->SetData(6, 1);  // more than the row has
  EXPECT_FALSE(stars->Stars[4]->ActiveSelf());
  EXPECT_TRUE(stars->Stars[2]->ActiveSelf());
}

TEST(ItemTexts, ChancesReadAsPercentsInEnUs) {
  struct Case {
    double fraction;
    const char* odds;  // a draw's odds row: two decimals
    const char* prize;  // a chip box's prize: two or three decimals
  };
  const Case cases[] = {
      {0.0005, "0.05%", "0.05%"}, {0.5, "50.00%", "50.00%"}, {0.125, "12.50%", "12.50%"},
      {0.12345, "12.35%", "12.345%"}, {0.0, "0.00%", "0.00%"}, {1.0, "100.00%", "100.00%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Item_GachaInfo_List::PercentString(static_cast<float>(c.fraction)), c.odds) << c.fraction;
    EXPECT_EQ(Item_GachaChipProb_List::ProbString(c.fraction), c.prize) << c.fraction;
  }
}

}  // namespace
}  // namespace bunker_test
