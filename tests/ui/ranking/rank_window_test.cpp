// The ranking page drawn by the window front end with a loaded ranking of twelve players (the
// player fifth, two places liked today), saved as a PNG in a folder of its own under the build
// folder; its named controls lie inside the picture and the picture is not one flat colour. The
// horde league's page is drawn the same way on its ranking tab and on its rewards tab.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/ranking/lobby_rank.h"
#include "user/records/u_rank.h"
#include "user/user_info.h"

namespace {

/// Twelve ranked players of `content`, the player fifth, places 2 and 4 liked today.
void FillRanking(URank& rank, EContentType content) {
  rank.ContentTypeIdx = content;
  rank.RankInfoList.clear();
  const char* names[] = {"Aria", "Bolt", "Cyra", "Dane", "Me", "Fenn", "Gale", "Hugo", "Iris", "Jade", "Kale", "Luna"};
  for (int i = 0; i < 12; ++i) {
    RankInfo r;
    r.Rank = i + 1;
    r.UserNo = 500 + i;
    r.IsMine = i == 4;
    r.NickName = names[i];
    r.ProfileIcon = 1 + i % 4;
    r.ProfileFrame = 1;
    r.Membership_GoldForever = i == 0;
    r.Membership_Gold = i == 1;
    r.CannonSkinIdx = 110;
    r.BunkerSkinIdx = 100;
    r.StageNo = 60 - 3 * i;
    r.Score = 200000 - 9000 * i;
    r.LikeCount = 12 - i;
    rank.RankInfoList.push_back(r);
  }
  rank.RankInfoList.insert(rank.RankInfoList.begin(), rank.RankInfoList[4]);
  rank.LikeTargets = {501, 503};
}

TEST(RankWindow, WritesPngsOfTheHordeLeaguesRankingAndRewardsTabs) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  URank& rank = game.Main().GetUserInfo()->GetRank(EContentType::Stage_Dungeon_Horde);
  FillRanking(rank, EContentType::Stage_Dungeon_Horde);
  rank.Tier = 1;
  rank.Grade = 1;
  rank.DailyScores = {120000, 164000};
  auto* page = dynamic_cast<Lobby_Rank*>(
      game.Ui().Set_Popup(PopupName::Lobby_Rank_Horde, {}, {EContentType::Stage_Dungeon_Horde}));
  ASSERT_NE(page, nullptr);
  bunker_test::DrawPopupPicture(game, *page, "Bunker horde league", "window_rank", "rank_horde.png",
                                "UIMng/Popup/Lobby_Rank_Horde/", {"Frame/Title", "Frame/Timer", "Frame/Tier",
                                 "Frame/Tabs/TabRank", "Frame/Tabs/TabReward", "Frame/RankObjs/Podium/Place1/Item/NickName",
                                 "Frame/RankObjs/List/Content/Row0", "Frame/RankObjs/MyBox/Row/NickName",
                                 "Frame/RankObjs/BtnDaily"});
  page->SetHordeTab(1);
  bunker_test::DrawPopupPicture(game, *page, "Bunker horde rewards", "window_rank", "rank_horde_rewards.png",
                                "UIMng/Popup/Lobby_Rank_Horde/", {"Frame/Reward/TierScroll/Content/Tier1",
                                 "Frame/Reward/Grade0/Row/Item/NickName", "Frame/Reward/Grade0/Rewards/Reward0/Icon",
                                 "Frame/Reward/Grade2/IconSlot/Icon", "Frame/Reward/MyGradeMark"});
}

TEST(RankWindow, WritesAPngOfTheRankingPageWithItsControlsInsideThePicture) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  FillRanking(game.Main().GetUserInfo()->GetRank(EContentType::Stage_Normal), EContentType::Stage_Normal);
  auto* page = dynamic_cast<Lobby_Rank*>(game.Ui().Set_Popup(PopupName::Lobby_Rank, {}, {EContentType::Stage_Normal}));
  ASSERT_NE(page, nullptr);

  bunker_test::DrawPopupPicture(game, *page, "Bunker ranking", "window_rank", "rank.png", "UIMng/Popup/Lobby_Rank/",
                                {"Frame/Title", "Frame/BtnBack", "Frame/BtnGuide", "Frame/Podium/Place1/Item/NickName",
                                 "Frame/Podium/Place2/Item/Heart", "Frame/Podium/Place3/Item/Bunker", "Frame/Scroll",
                                 "Frame/Scroll/ViewItemPanel/Row0", "Frame/MyBox/Row/NickName"});
}

}  // namespace
