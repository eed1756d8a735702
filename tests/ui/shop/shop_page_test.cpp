// The shop page against the stand-in server, through the real screens with taps: the tabs that
// have goods, the badge of a free good that clears once it is taken, the goods pages loaded on
// their first showing, a gem good bought by a touch (price in the player state and on the
// server, limit text), a chain of goods moving on to its next good and back to its head once all
// are sold, a draw box paying in keys while enough are held and in gems otherwise, too few gems
// opening the gem shop box; and the time rules of the limits page and the draw boxes as tables.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_cash_shop.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/screens/result_reward_list.h"
#include "ui/lobby/main_play.h"
#include "ui/shop/item_main_play_lobby_shop.h"
#include "ui/shop/item_shop_group.h"
#include "ui/shop/item_shop_item.h"
#include "ui/shop/item_shop_item_gacha.h"
#include "ui/shop/item_shop_menu.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kHour = 3'600'000;

TEST(ShopTime, NextResetOfEachLimitGroup) {
  struct Case {
    const char* what;
    EShopGroupType group;
    int64_t now;
    int64_t offset;
    int64_t want;
  };
  const Case cases[] = {
      {"day, midnight reset", EShopGroupType::DayLimit, 1773230400000, 0, 1773273600000},
      {"week from a Wednesday", EShopGroupType::WeekLimit, 1773230400000, 0, 1773619200000},
      {"week right after Monday's reset: seven days", EShopGroupType::WeekLimit, 1773619201000, 0, 1774224000000},
      {"week right after Sunday's reset: one day", EShopGroupType::WeekLimit, 1773532801000, 0, 1773619200000},
      {"month", EShopGroupType::MonthLimit, 1773230400000, 0, 1775001600000},
      {"month over the year's end", EShopGroupType::MonthLimit, 1798718400000, 0, 1798761600000},
      {"day with the reset at 09:00", EShopGroupType::DayLimit, 1773230400000, -15 * kHour, 1773306000000},
      {"week with the reset at 09:00 (game date Thursday)", EShopGroupType::WeekLimit, 1773230400000, -15 * kHour, 1773565200000},
      {"month with the reset at 09:00", EShopGroupType::MonthLimit, 1773230400000, -15 * kHour, 1774947600000},
      {"a group without reset", EShopGroupType::Coin, 1773230400000, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Item_Shop_Menu_Limit::CalculTime(c.group, c.now, c.offset), c.want) << c.what;
  }
}

TEST(ShopTime, DrawsLeftInABoxCycle) {
  EXPECT_EQ(Item_Shop_Item_Gacha::CycleLeft(23, 10), 7);
  EXPECT_EQ(Item_Shop_Item_Gacha::CycleLeft(20, 10), 10);
  EXPECT_EQ(Item_Shop_Item_Gacha::CycleLeft(0, 1), 1);
}

TEST(ShopPrice, SalePriceIsItsShareRoundedDownToFive) {
  PriceInfo price = PriceInfo::Item(4, 1234);
  price.Sale = 80;
  EXPECT_EQ(ShopSalePrice(price, 0), 985);
  EXPECT_EQ(ShopPriceItemIdx(price), 4);
  price.Type = EPriceType::ADs;
  EXPECT_EQ(ShopPriceItemIdx(price), 2);
}

class ShopPage : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 2'000); }));
    int32_t code = -2;
    Web().SEND_REQ_USER_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(StepUntil([&] {
      lobby_ = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
      return lobby_ != nullptr && lobby_->IsStart() && game_->ui->IsInputEnabled();
    }));
  }
  Item_MAIN_Play_Lobby_Shop* OpenShop() {
    Tap(std::string(bunker_test::kLobby) + "Bottom/Shop");
    if (HasFatalFailure()) return nullptr;
    game_->StepFrames(3);
    return dynamic_cast<Item_MAIN_Play_Lobby_Shop*>(lobby_->GetTabItem(MAIN_Play::MenuItem::Shop));
  }
  void TapAndSettle(engine::Object* object) {
    ASSERT_NE(object, nullptr);
    Tap(object->Path());
    ASSERT_TRUE(StepUntil([&] { return !Web().IsNetConnect() && !User().ShopBuySending; }));
    game_->StepFrames(3);
  }
  static Item_Shop_Item_Base* Good(Item_Shop_Menu_Base& menu, EShopGroupType group, int32_t idx) {
    Item_Shop_Group* g = menu.Group.at(group);
    for (Item_Shop_Item_Base* item : g->GetItems()) {
      if (item->GetTStart() != nullptr && item->GetTStart()->m_Idx == idx) return item;
    }
    return nullptr;
  }
  static bool Shown(const engine::Object* o) { return o != nullptr && o->ActiveInHierarchy(); }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }

  static constexpr int kGem = 4;
  static constexpr int kCoin = 2;
  MAIN_Play* lobby_ = nullptr;
};

TEST_F(ShopPage, TabsBadgesAndAFreeAndAGemGoodBoughtByTouch) {
  Item_MAIN_Play_Lobby_Shop* page = OpenShop();
  ASSERT_NE(page, nullptr);
  using Tab = Item_MAIN_Play_Lobby_Shop::TabName;
  EXPECT_EQ(page->GetSelectTab(), Tab::Normal);
  EXPECT_TRUE(Shown(page->Tab.at(0)->GetObject()));
  EXPECT_TRUE(Shown(page->Tab.at(1)->GetObject()));
  EXPECT_TRUE(Shown(page->Tab.at(2)->GetObject())) << "the running lucky draws bring their exchange goods";
  EXPECT_EQ(page->Tab.at(1)->Label->text, "Special");
  ASSERT_NE(page->GetMenu(Tab::Normal), nullptr);
  EXPECT_EQ(page->GetMenu(Tab::Special), nullptr) << "a tab's page is made on its first showing";
  EXPECT_FALSE(Shown(page->Tab.at(0)->Alram));
  EXPECT_TRUE(Shown(page->Tab.at(1)->Alram)) << "the free daily good lights the limits tab";

  // The normal page: one draw entry per box, the coin goods.
  Item_Shop_Menu_Base& normal = *page->GetMenu(Tab::Normal);
  EXPECT_EQ(normal.Group.at(EShopGroupType::Gacha)->GetItems().size(), 2u);
  EXPECT_EQ(normal.Group.at(EShopGroupType::Coin)->GetItems().size(), 3u);

  // The limits tab by a touch; its first group is the day limit.
  TapAndSettle(page->Tab.at(1)->GetObject());
  ASSERT_NE(page->GetMenu(Tab::Special), nullptr);
  EXPECT_EQ(page->GetSelectTab(), Tab::Special);
  EXPECT_FALSE(Shown(normal.GetObject()));
  Item_Shop_Menu_Base& special = *page->GetMenu(Tab::Special);
  EXPECT_EQ(special.GetSelectTab(), EShopGroupType::DayLimit);
  EXPECT_TRUE(Shown(special.Group.at(EShopGroupType::DayLimit)->GetObject()));
  EXPECT_FALSE(Shown(special.Group.at(EShopGroupType::WeekLimit)->GetObject()));
  EXPECT_TRUE(Shown(special.Tab.at(EShopGroupType::DayLimit)->Alram));
  EXPECT_TRUE(Shown(special.TimerActive));

  // The free good: taken once, on both sides; the badges clear.
  auto* free = dynamic_cast<Item_Shop_Item_Limit*>(Good(special, EShopGroupType::DayLimit, 504));
  ASSERT_NE(free, nullptr);
  const int64_t coins = User().Coin();
  TapAndSettle(free->Price->GetObject());
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kCoin, 100}})) << "the good bought is shown";
  EXPECT_EQ(User().Coin(), coins + 100);
  EXPECT_EQ(ServerHeld(kCoin), User().Coin());
  EXPECT_TRUE(Shown(free->SoldOut));
  EXPECT_EQ(free->LimitCnt->text, "0/1 left");
  EXPECT_FALSE(Shown(page->Tab.at(1)->Alram));
  EXPECT_FALSE(Shown(special.Tab.at(EShopGroupType::DayLimit)->Alram));

  // The week limit: a gem good, its price paid on both sides, its limit text.
  TapAndSettle(special.Tab.at(EShopGroupType::WeekLimit)->GetObject());
  EXPECT_EQ(special.GetSelectTab(), EShopGroupType::WeekLimit);
  EXPECT_TRUE(Shown(special.Group.at(EShopGroupType::WeekLimit)->GetObject()));
  EXPECT_NE(special.TimerLabel->text.find("Resets in"), std::string::npos);
  auto* weekly = dynamic_cast<Item_Shop_Item_Limit*>(Good(special, EShopGroupType::WeekLimit, 502));
  ASSERT_NE(weekly, nullptr);
  EXPECT_EQ(weekly->LimitCnt->text, "2/2 left");
  const int64_t gems = User().Cash();
  TapAndSettle(weekly->Price->GetObject());
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{7, 1}}));
  EXPECT_EQ(User().Cash(), gems - 150);
  EXPECT_EQ(ServerHeld(kGem), User().Cash());
  EXPECT_EQ(weekly->LimitCnt->text, "1/2 left");

  // Touching the tab shown changes nothing.
  TapAndSettle(page->Tab.at(1)->GetObject());
  EXPECT_EQ(page->GetSelectTab(), Tab::Special);
  EXPECT_EQ(special.GetSelectTab(), EShopGroupType::WeekLimit);
}

TEST_F(ShopPage, CountDownTextsOfTheLimitsPage) {
  const ToolData& td = *game_->Main().GetToolData();
  const struct {
    int64_t ms;
    const char* want;
  } cases[] = {
      {90'061'000, "Resets in 1d 1h 1m"},     // from a whole day: days, hours, minutes
      {1'800'000, "Resets in 0h 30m 0s"},     // half an hour before the reset
      {86'399'000, "Resets in 23h 59m 59s"},  // a second short of a day
  };
  for (const auto& c : cases) EXPECT_EQ(Item_Shop_Menu_Base::TimerText(td, c.ms), c.want) << c.ms;
}

TEST_F(ShopPage, AChainShowsItsFirstBuyableGoodThenItsHeadSoldOut) {
  ASSERT_NE(OpenShop(), nullptr);
  const ToolData& td = *game_->Main().GetToolData();
  engine::Object* made = game_->Main().GetContext().templates->Load("Item/Shop/Item_Shop_Item_Coin",
                                                                   lobby_->GetTabItem(MAIN_Play::MenuItem::Shop)->GetObject());
  ASSERT_NE(made, nullptr);
  auto* good = made->GetComponent<Item_Shop_Item_Coin>();
  ASSERT_NE(good, nullptr);
  good->SetData(*td.GetShopInfo(401));
  for (int32_t shown : {401, 402, 403}) {
    SCOPED_TRACE(shown);
    ASSERT_EQ(good->GetTData()->m_Idx, shown);
    TapAndSettle(good->Price->GetObject());
    EXPECT_FALSE(CloseRewardList().empty()) << "the package's contents are shown";
    EXPECT_EQ(User().GetBuyInfo(shown).Cnt, 1);
    EXPECT_EQ(ServerHeld(kGem), User().Cash()) << "the price paid and the package's gems granted alike";
  }
  EXPECT_EQ(good->GetTData()->m_Idx, 401) << "all sold: the chain's head, sold out";
  EXPECT_TRUE(Shown(good->SoldOut));
  // A new widget walks the same way from the records alone.
  good->SetData(*td.GetShopInfo(401));
  EXPECT_EQ(good->GetTData()->m_Idx, 401);
}

TEST_F(ShopPage, ADrawBoxPaysInKeysWhileEnoughAreHeldElseInGoodsAndListsTheDraw) {
  Item_MAIN_Play_Lobby_Shop* page = OpenShop();
  ASSERT_NE(page, nullptr);
  Item_Shop_Menu_Base& normal = *page->GetMenu(Item_MAIN_Play_Lobby_Shop::TabName::Normal);
  auto* premium = dynamic_cast<Item_Shop_Item_Gacha*>(Good(normal, EShopGroupType::Gacha, 304));
  auto* common = dynamic_cast<Item_Shop_Item_Gacha*>(Good(normal, EShopGroupType::Gacha, 301));
  ASSERT_NE(premium, nullptr) << "the key row sorts first in its box";
  ASSERT_NE(common, nullptr);
  using Mode = Item_Shop_Item_Gacha::PriceMode;
  EXPECT_EQ(premium->GetTDatas().at(Mode::Key)->m_Idx, 304);
  EXPECT_EQ(premium->GetTDatas().at(Mode::Goods)->m_Idx, 302);
  EXPECT_FALSE(premium->GetTDatas().contains(Mode::ADs));
  EXPECT_FALSE(Shown(premium->ADPrice->GetObject())) << "a box without an advert row has no advert button";
  EXPECT_EQ(common->GetTDatas().at(Mode::ADs)->m_Idx, 305);
  EXPECT_TRUE(Shown(common->ADPrice->GetObject()));
  EXPECT_EQ(premium->PackSize(), 10) << "the server's pack size";
  EXPECT_TRUE(Shown(premium->MultiPrice->GetObject()));

  // No key: the draw is paid in gems.
  ASSERT_NE(premium->GetShopInfo(false), nullptr);
  EXPECT_EQ(premium->GetShopInfo(false)->m_Idx, 302);
  // A key held: the same button draws for the key, spent on both sides, and the draw is listed.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, 7, 1); }));
  User().AddItem(7, 1);
  premium->SetUI();
  EXPECT_EQ(premium->GetShopInfo(false)->m_Idx, 304);
  EXPECT_EQ(premium->GetShopInfo(true)->m_Idx, 302) << "one key is short of a pack of draws";
  const int64_t gems = User().Cash();
  TapAndSettle(premium->OnePrice->GetObject());
  // The box opening plays first; its skip opens the box at once and the list follows.
  ASSERT_TRUE(StepUntil([&] {
    const PopupBase* box = game_->Ui().GetLastPopup(PopupName::Gacha_Effect);
    return box != nullptr && box->IsStart();
  }));
  Tap("UIMng/Popup/Gacha_Effect/BtnSkip");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Result_RewardList_Gacha) != nullptr; }));
  auto* list = dynamic_cast<Result_RewardList*>(game_->Ui().GetLastPopup(PopupName::Result_RewardList_Gacha));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRewards().size(), 1u) << "one draw";
  // The box may give a key back.
  const RewardInfo& drawn = list->GetRewards().front();
  const int64_t keysBack = drawn.Type == ERewardType::Item && drawn.Idx == 7 ? drawn.Cnt : 0;
  EXPECT_EQ(User().GetItemCnt(7), keysBack);
  EXPECT_EQ(Store().ItemCount(User().UserNo, 7), keysBack);
  EXPECT_EQ(User().Cash(), gems + (drawn.Type == ERewardType::Item && drawn.Idx == kGem ? drawn.Cnt : 0));
  EXPECT_EQ(ServerHeld(kGem), User().Cash());
  if (keysBack > 0) return;
  EXPECT_EQ(premium->GetShopInfo(false)->m_Idx, 302) << "the key spent: back to the gem price";
}

TEST_F(ShopPage, TooFewGemsOpenTheGemShopBoxWhichLeadsToTheShopTab) {
  Tap(std::string(bunker_test::kLobby) + "Bottom/Battle");
  game_->StepFrames(3);
  User().GetItem(kGem)._Cnt = 10;  // short of the weekly good's 150
  const int64_t sent = server_->RequestCount();
  std::vector<int> results;
  User().BuyItem(502, [&results](int r) { results.push_back(r); });
  ASSERT_TRUE(StepUntil([&] {
    auto* box = dynamic_cast<Msg_CashShop*>(game_->Ui().GetMsgBox());
    return box != nullptr && box->IsStart();
  }));
  EXPECT_EQ(server_->RequestCount(), sent) << "nothing is sent for a price the player cannot pay";
  auto* box = dynamic_cast<Msg_CashShop*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->GetItems().empty()) << "the packs of gems";
  // A store pack sends nothing and leaves the box open.
  Tap(box->GetItems().front()->Price->GetObject()->Path());
  game_->StepFrames(5);
  EXPECT_EQ(server_->RequestCount(), sent);
  EXPECT_EQ(game_->Ui().GetMsgBox(), box);
  Tap("UIMng/MsgBox/Msg_CashShop/Frame/BtnShop");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  EXPECT_EQ(lobby_->GetState(), MAIN_Play::MenuItem::Shop);
}

}  // namespace

namespace {

TEST_F(ShopPage, ThePremiumBannerOpensTheGoldPackAndHidesWhileTheDailyGoldPackageRuns) {
  Item_MAIN_Play_Lobby_Shop* page = OpenShop();
  ASSERT_NE(page, nullptr);
  Item_Shop_Menu_Base& normal = *page->GetMenu(Item_MAIN_Play_Lobby_Shop::TabName::Normal);
  ASSERT_EQ(normal.FixedItems.size(), 1u);
  auto* banner = dynamic_cast<Item_Shop_Item_VVip*>(normal.FixedItems[0]);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(Shown(banner->GetObject())) << "no daily gold package runs";
  TapAndSettle(banner->GetObject());
  PopupBase* premium = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    premium = game_->Ui().GetLastPopup(PopupName::Lobby_Battle_Premium);
    return premium != nullptr && premium->IsStart();
  }));
  EXPECT_TRUE(Shown(game_->engine.Find("UIMng/Popup/Lobby_Battle_Premium/Frame/LoadPanel/Item_Pack_GoldPackage", true)));
  // A month bought elsewhere: the banner hides once the page closes.
  User().AddItem(19, 30);
  premium->Close(0);
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Lobby_Battle_Premium) == nullptr; }));
  EXPECT_FALSE(Shown(banner->GetObject()));
  // Its end passed: shown again when the page is drawn.
  User().GetItem(19)._Cnt = 1;
  normal.SetUI(normal.GetSelectTab());
  EXPECT_TRUE(Shown(banner->GetObject()));
}

}  // namespace
