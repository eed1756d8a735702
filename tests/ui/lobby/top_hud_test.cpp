// The lobby's top bar on the real lobby screen: counts that roll to their new value and restart
// from the value shown, the energy's "{0}/{1}" with its count-down only below the maximum, and
// which entry a key shows in.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/managers/main_mng.h"
#include "lobby_steps.h"
#include "ui/lobby/item_top_hud.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

using bunker_test::GameFixture;

namespace {
struct Bar {
  GameFixture game;
  MAIN_Play* lobby = nullptr;
  Item_TopHud_Controller* hud = nullptr;
  Bar() {
    lobby = bunker_test::ReachLobbyScreen(game);
    if (lobby != nullptr) hud = lobby->GetTopHudController();
  }
  template <typename T>
  T* Entry(ETopHud key) const {
    return hud != nullptr ? dynamic_cast<T*>(hud->GetHud(key)) : nullptr;
  }
  UserInfo& User() const { return *game.Main().GetUserInfo(); }
};
}  // namespace

TEST(TopHud, ACountRollsToItsNewValueAndAChangeMidRollStartsFromTheValueShown) {
  Bar bar;
  auto* coin = bar.Entry<Item_TopHud_Item>(ETopHud::ITEM_COIN);
  ASSERT_NE(coin, nullptr);
  bar.User().GetItem(2)._Cnt = 100;
  coin->SetHudMode();
  EXPECT_EQ(coin->Cnt->text, "100");

  ContentNotices& notices = bar.game.Main().Notices();
  bar.User().GetItem(2)._Cnt = 250;
  notices.Call_ResChange(2, 250, 250);
  bar.game.Step();
  EXPECT_GT(coin->Shown(), 100);
  EXPECT_LT(coin->Shown(), 250) << "the count rolls through values between";
  int frames = 1;
  while (coin->Shown() != 250 && frames < 60) {
    const int64_t before = coin->Shown();
    bar.game.Step();
    EXPECT_GE(coin->Shown(), before);
    ++frames;
  }
  EXPECT_EQ(coin->Cnt->text, "250");
  EXPECT_GE(frames, 11);  // 0.2 s at 60 frames a second
  EXPECT_LE(frames, 13);

  // A new value mid-roll restarts from what the player sees at that moment.
  notices.Call_ResChange(2, 1000, 1000);
  bar.game.StepFrames(3);
  const int64_t midway = coin->Shown();
  ASSERT_GT(midway, 250);
  ASSERT_LT(midway, 1000);
  notices.Call_ResChange(2, 0, 0);
  bar.game.Step();
  EXPECT_LT(coin->Shown(), midway);
  EXPECT_GT(coin->Shown(), 0);
  bar.game.StepFrames(15);
  EXPECT_EQ(coin->Cnt->text, "0");
}

TEST(TopHud, EnergyShowsNowOverMaxAndItsCountDownOnlyBelowTheMaximum) {
  Bar bar;
  auto* energy = bar.Entry<Item_TopHud_Interval_Item>(ETopHud::ITEM_ENERGY);
  ASSERT_NE(energy, nullptr);
  auto* item = dynamic_cast<UItem_Interval*>(&bar.User().GetItem(5));
  ASSERT_NE(item, nullptr) << "energy refills over time";
  const auto now = static_cast<int64_t>(bar.game.Main().GetUtile()->Get_ServerTime_Milli());
  item->SetTimeData(300'000, 30, 0);
  item->_Cnt = 30;
  item->_Time = now;
  energy->SetHudMode();
  EXPECT_EQ(energy->Cnt->text, "30/30");
  EXPECT_FALSE(energy->TimeActive->ActiveSelf());

  // One spent: the entry notices on its own, and the count-down shows "+ mm:ss".
  item->_Cnt = 29;
  bar.game.Step();
  EXPECT_EQ(energy->Cnt->text, "29/30");
  ASSERT_TRUE(energy->TimeActive->ActiveSelf());
  EXPECT_TRUE(std::regex_match(energy->TimeText->text, std::regex(R"(\+ 0[45]:\d\d)"))) << energy->TimeText->text;

  item->_Cnt = 30;
  bar.game.Step();
  EXPECT_EQ(energy->Cnt->text, "30/30");
  EXPECT_FALSE(energy->TimeActive->ActiveSelf());
}

TEST(TopHud, AKeyShowsInItsGroupsEntryAndAKeyWithoutEntryIsIgnored) {
  Bar bar;
  ASSERT_NE(bar.hud, nullptr);
  EXPECT_EQ(Item_TopHud_Controller::GetGroupHud(ETopHud::USER_LV), ETopHud::USER_INFO);
  EXPECT_EQ(Item_TopHud_Controller::GetGroupHud(ETopHud::USER_NICKNAME), ETopHud::USER_INFO);
  EXPECT_EQ(Item_TopHud_Controller::GetGroupHud(ETopHud::ITEM_COIN), ETopHud::ITEM_COIN);
  bar.hud->Init();
  auto* profile = bar.Entry<Item_TopHud_Profile>(ETopHud::USER_INFO);
  ASSERT_NE(profile, nullptr);
  EXPECT_FALSE(profile->GetObject()->ActiveSelf());
  bar.User().LV = 7;
  bar.User().Name = "Ann";
  bar.hud->Active_Hud(ETopHud::USER_LV);
  EXPECT_TRUE(profile->GetObject()->ActiveSelf());
  EXPECT_EQ(profile->LV->text, "7");
  EXPECT_EQ(profile->Name->text, "Ann");
  // The level channel reaches the block while it shows.
  bar.User().LV = 8;
  bar.game.Main().Notices().Call_ResChange(static_cast<int>(ETopHud::USER_LV), 8, 8);
  EXPECT_EQ(profile->LV->text, "8");

  bar.hud->Active_Hud(ETopHud::ITEM_BASEKIT);  // the lobby's bar has no base-kit entry
  EXPECT_EQ(bar.hud->GetHud(ETopHud::ITEM_BASEKIT), nullptr);
  // Energy always offers more; coins only while the shop is open (it is for a new player).
  EXPECT_TRUE(bar.Entry<Item_TopHud_Item>(ETopHud::ITEM_ENERGY)->IsBuyPopup());
  EXPECT_TRUE(bar.Entry<Item_TopHud_Item>(ETopHud::ITEM_COIN)->IsBuyPopup());
}
