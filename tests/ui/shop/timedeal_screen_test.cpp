// The time-deal screens driven through the real screen manager. The cash package screen opens
// from the lobby's deal button only while a window of the chain runs, shows the pack on offer
// and a count-down on the server clock, and closes with notice 30200 when its window is over.
// The limited deals screen lists the deals on sale in group order (a break deal hides the refine
// ones), selects the first new one, shows an unseen deal's whole sale length standing still,
// and drops an ended deal, closing once none is left. The clear-package offer shows the package
// it was given. Count-down texts as a table.
#include <gtest/gtest.h>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/lobby_side_links.h"
#include "ui/shop/item_shop_item.h"
#include "ui/shop/lobby_timedeal_diapack.h"
#include "ui/shop/lobby_timedeal_limitpack.h"
#include "ui/shop/shop_package_clearpkg.h"
#include "tables/shop_tables.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kMinute = 60'000;
const std::string kLimit = "UIMng/Popup/Lobby_Timedeal_LimitPack/Frame/";

/// In the lobby with the limited deals switched on.
struct LimitedDeals {
  LimitedDeals() {
    if (game.main == nullptr || !game.ReachLobby()) return;
    game.StepFrames(2);
    game.Main().GetWebMng()->SetConfig(WebConfig::LIMITPKG_ENABLE, "1");
    ready = true;
  }
  UserInfo& User() { return *game.Main().GetUserInfo(); }
  Lobby_Timedeal_LimitPack* Open(PopupEndCB end = {}) {
    LobbySideLinks links;
    auto* screen = dynamic_cast<Lobby_Timedeal_LimitPack*>(links.OpenTimeDealPopup(EContentType::LimitPackage, std::move(end)));
    if (screen != nullptr) game.StepUntil([&] { return screen->IsStart(); }, 120);
    return screen;
  }
  std::string TabText(int n) {
    engine::Object* label = game.engine.Find("UIMng/Popup/Lobby_Timedeal_LimitPack/Frame/Tabs/Tab" + std::to_string(n) + "/Label");
    auto* text = label != nullptr ? label->GetComponent<engine::ui::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
  }
  bunker_test::GameFixture game;
  bool ready = false;
};

TEST(TimeDealScreen, CountDownTexts) {
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  const ToolData& td = *game.Main().GetToolData();
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3'661, "01:01:01"}, {86'399, "23:59:59"},
               {86'400, "1d 00:00:00"}, {90'061, "1d 01:01:01"}, {-5, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(Lobby_Timedeal_DiaPack::GetRemainString(td, c.seconds), c.text) << c.seconds;
}

TEST(TimeDealScreen, TheCashPackageShowsItsPackAndClosesWhenItsWindowEnds) {
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  game.Main().GetWebMng()->SetConfig(WebConfig::GEMPKG_ENABLE, "1");
  LobbySideLinks links;
  // No window yet: the button is dark and nothing opens.
  EXPECT_FALSE(links.IsTimeDealBtnActive(EContentType::CashPackage));
  EXPECT_EQ(links.OpenTimeDealPopup(EContentType::CashPackage, {}), nullptr);

  const int64_t now = user.ServerTimeMs();
  user.UpdateTimeDealInfo(80101, now, now + 3 * kHour);
  int closed = -1;
  auto* screen = dynamic_cast<Lobby_Timedeal_DiaPack*>(
      links.OpenTimeDealPopup(EContentType::CashPackage, [&](int result, PopupBase*) { closed = result; }));
  ASSERT_NE(screen, nullptr);
  game.StepFrames(3);
  ASSERT_NE(screen->GetShop(), nullptr);
  EXPECT_EQ(screen->GetShop()->m_Idx, 80101);
  EXPECT_EQ(screen->TitleText->text, "Gem value pack");
  const std::string& left = screen->TimeText->text;
  EXPECT_TRUE(left == "03:00:00" || left.rfind("02:59:5", 0) == 0) << left;
  EXPECT_FALSE(screen->GetRewards().empty());
  EXPECT_TRUE(screen->SaleMark->ActiveSelf());

  // The window is over: the screen closes and tells the player.
  user.UpdateTimeDealInfo(80101, now - 3 * kHour, now - 1);
  game.StepFrames(30);
  EXPECT_EQ(closed, 0);
  MsgBoxBase* notice = game.Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetMsgText(), "This offer has ended.");
}

TEST(TimeDealScreen, ABreakDealHidesTheRefineDealsAndTheFirstNewDealIsSelected) {
  LimitedDeals t;
  ASSERT_TRUE(t.ready);
  UserInfo& user = t.User();
  const int64_t now = user.ServerTimeMs();
  user.UpdateTimeDealInfo(803, now, now + 180 * kMinute);  // refine
  user.UpdateTimeDealInfo(806, now, now + 120 * kMinute);  // limited
  user.UpdateTimeDealInfo(805, now, now + 240 * kMinute);  // break
  // The limited deal was looked at before: the break deal is the new one.
  user.SetTimeDealSeen(user.GetTimeDeal(806));
  Lobby_Timedeal_LimitPack* screen = t.Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetDeals(), (std::vector<int32_t>{806, 805}));
  EXPECT_EQ(screen->GetSelect(), 1);
  EXPECT_EQ(screen->TitleText->text, "Break box");
  EXPECT_EQ(t.TabText(1).substr(0, t.TabText(1).find('\n')), "Shard starter box");
  EXPECT_FALSE(user.IsNewTimeDeal(user.GetTimeDeal(805))) << "every listed deal is marked seen";
  // The break deal shown ends: the notice, and the refine deal is listed after the limited one.
  user.UpdateTimeDealInfo(805, now - 240 * kMinute, now - 1);
  t.game.StepFrames(3);
  EXPECT_EQ(screen->GetDeals(), (std::vector<int32_t>{806, 803}));
  EXPECT_EQ(screen->TitleText->text, "Refine booster box");
  MsgBoxBase* notice = t.game.Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetMsgText(), "This offer has ended.");
  ASSERT_TRUE(t.game.StepUntil([&] { return notice->IsStart(); }, 120));
  ASSERT_TRUE(t.game.ui->Click("UIMng/MsgBox/Msg_Notice/Frame/BtnOK"));
  ASSERT_TRUE(t.game.StepUntil([&] { return !t.game.Ui().IS_MsgUI(); }, 120));
  ASSERT_TRUE(t.game.ui->Click(kLimit + "Tabs/Tab1"));
  t.game.StepFrames(2);
  EXPECT_EQ(screen->GetSelect(), 0);
  EXPECT_EQ(screen->TitleText->text, "Shard starter box");
  EXPECT_EQ(screen->TimeText->text.rfind("Ends in 0", 0), 0u) << screen->TimeText->text;
}

TEST(TimeDealScreen, AnUnseenDealShowsItsWholeSaleLengthStandingStill) {
  LimitedDeals t;
  ASSERT_TRUE(t.ready);
  UserInfo& user = t.User();
  const int64_t now = user.ServerTimeMs();
  // The special refine deal's first window is a day long; its sale lasts three hours.
  user.UpdateTimeDealInfo(804, now, now + 1440 * kMinute);
  user.UpdateTimeDealInfo(806, now, now + 120 * kMinute);
  ASSERT_TRUE(user.GetTimeDeal(804)->IsUnseen(user));
  Lobby_Timedeal_LimitPack* screen = t.Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetDeals(), (std::vector<int32_t>{806, 804}));
  EXPECT_EQ(t.TabText(2), "Special refine box\n03:00:00");
  ASSERT_TRUE(t.game.ui->Click(kLimit + "Tabs/Tab2"));
  t.game.StepFrames(120);
  EXPECT_EQ(screen->GetSelect(), 1);
  EXPECT_EQ(screen->TimeText->text, "Ends in 03:00:00");
  EXPECT_EQ(t.TabText(2), "Special refine box\n03:00:00");
}

TEST(TimeDealScreen, AnEndedDealDropsOutAndTheLastOneClosesTheScreen) {
  LimitedDeals t;
  ASSERT_TRUE(t.ready);
  UserInfo& user = t.User();
  const int64_t now = user.ServerTimeMs();
  user.UpdateTimeDealInfo(803, now, now + 180 * kMinute);
  user.UpdateTimeDealInfo(806, now, now + 120 * kMinute);
  int closed = -1;
  Lobby_Timedeal_LimitPack* screen = t.Open([&](int result, PopupBase*) { closed = result; });
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetSelect(), 0);
  // A deal not shown ends: its tab goes, without a notice.
  user.UpdateTimeDealInfo(803, now - kHour, now - 1);
  t.game.StepFrames(3);
  EXPECT_EQ(screen->GetDeals(), (std::vector<int32_t>{806}));
  EXPECT_EQ(t.game.Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(closed, -1);
  // The deal shown ends: the notice, and the screen closes with nothing left.
  user.UpdateTimeDealInfo(806, now - kHour, now - 1);
  t.game.StepFrames(30);
  EXPECT_EQ(closed, 0);
  MsgBoxBase* notice = t.game.Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetMsgText(), "This offer has ended.");
}

TEST(TimeDealScreen, TheClearPackageOfferShowsThePackageItWasGiven) {
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  const TShopInfoData* row = game.Main().GetToolData()->GetShopInfo(601);
  ASSERT_NE(row, nullptr);
  struct Case {
    const char* name;
    PopupArgs args;
    bool shown;
  } cases[] = {{"a shop row", {std::any(row)}, true}, {"no argument", {}, false}, {"not a shop row", {std::any(601)}, false}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* screen = dynamic_cast<Shop_Package_ClearPkg*>(game.Ui().Set_Popup(PopupName::Shop_Package_ClearPkg, {}, c.args));
    ASSERT_NE(screen, nullptr);
    game.StepFrames(3);
    ASSERT_NE(screen->sUI, nullptr);
    EXPECT_EQ(screen->sUI->GetObject()->ActiveSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(screen->sUI->GetTData(), row);
      EXPECT_EQ(screen->sUI->Name->text, "Stage 10 pack");
    }
    screen->Close(0);
    game.StepUntil([&] { return !game.Ui().IS_PopupUI(PopupName::Shop_Package_ClearPkg); }, 120);
  }
}

}  // namespace
