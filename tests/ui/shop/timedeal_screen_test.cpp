// The cash package screen driven through the real screen manager: opened from the lobby's deal
// button only while a window of the chain runs, it shows the pack on offer and a count-down on
// the server clock, moves to the next pack once one is bought, and closes with notice 30200
// when its window is over. Count-down texts as a table.
#include <gtest/gtest.h>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/lobby_side_links.h"
#include "ui/shop/lobby_timedeal_diapack.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kHour = 3'600'000;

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

}  // namespace
