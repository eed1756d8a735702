// A lobby opened and closed twice on the stand-in server, through every open tab, leaves no more
// listeners behind than one lobby does. On the real link: leaving the shop reads the mailbox again,
// and a request with no server would end the game through the link's error box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "server/game_server.h"
#include "tests/ui/deck/deck_path_fixture.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "ui/lobby/main_play.h"

namespace {

std::string TabPath(const char* name) { return std::string(bunker_test::kLobby) + "Bottom/" + name; }

}  // namespace

class LobbyCallbacks : public deck_test::DeckPathTest {};

TEST_F(LobbyCallbacks, ALobbyOpenedAndClosedLeavesNoCallbackBehind) {
  ContentNotices& notices = game_->Main().Notices();
  const auto counts = [&] {
    return std::vector<std::size_t>{notices.LocalizeCount(), notices.ContentCheckCount(), notices.ResChangeCount(),
                                    notices.AlramCount()};
  };
  std::vector<std::vector<std::size_t>> open, closed;
  for (int round = 0; round < 2; ++round) {
    if (round > 0) {
      auto start = std::make_shared<MAIN_Play::StartData>();
      ASSERT_NE(game_->Ui().Set_MainUI(PopupName::MAIN_Play, {}, {start}), nullptr);
      Settle();
    }
    // Through every open tab, and out again.
    const int64_t asked = server_->RequestCount();
    for (const char* tab : {"Deck", "Shop", "Battle"}) {
      Tap(TabPath(tab));
      Settle();
    }
    EXPECT_GT(server_->RequestCount(), asked) << "the mailbox is read again on leaving the shop";
    ASSERT_EQ(game_->Ui().GetMsgBox(), nullptr);
    open.push_back(counts());
    game_->Ui().Init_MainUI();
    Settle();
    closed.push_back(counts());
  }
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(open[0][i], closed[0][i]) << "the lobby listens while it is open";
    EXPECT_EQ(open[1][i], open[0][i]);
    EXPECT_EQ(closed[1][i], closed[0][i]) << "a second lobby leaves no more behind than the first";
  }
  EXPECT_EQ(closed[1][0], 0u) << "no screen is left to re-text";
}
