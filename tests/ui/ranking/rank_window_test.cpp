// The ranking page drawn by the window front end with a loaded ranking of twelve players (the
// player fifth, two places liked today), saved as a PNG in a folder of its own under the build
// folder; its named controls lie inside the picture and the picture is not one flat colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/ranking/lobby_rank.h"
#include "user/records/u_rank.h"
#include "user/user_info.h"

namespace {

TEST(RankWindow, WritesAPngOfTheRankingPageWithItsControlsInsideThePicture) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  URank& rank = user.GetRank(EContentType::Stage_Normal);
  rank.ContentTypeIdx = EContentType::Stage_Normal;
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
    r.LikeCount = 12 - i;
    rank.RankInfoList.push_back(r);
  }
  rank.RankInfoList.insert(rank.RankInfoList.begin(), rank.RankInfoList[4]);
  rank.LikeTargets = {501, 503};
  auto* page = dynamic_cast<Lobby_Rank*>(game.Ui().Set_Popup(PopupName::Lobby_Rank, {}, {EContentType::Stage_Normal}));
  ASSERT_NE(page, nullptr);

  bunker_test::DrawPopupPicture(game, *page, "Bunker ranking", "window_rank", "rank.png", "UIMng/Popup/Lobby_Rank/",
                                {"Frame/Title", "Frame/BtnBack", "Frame/BtnGuide", "Frame/Podium/Place1/Item/NickName",
                                 "Frame/Podium/Place2/Item/Heart", "Frame/Podium/Place3/Item/Bunker", "Frame/Scroll",
                                 "Frame/Scroll/ViewItemPanel/Row0", "Frame/MyBox/Row/NickName"});
}

}  // namespace
