// The profile page and the picture chooser drawn by the window front end, each saved as a PNG in
// a folder of its own under the build folder; their named controls lie inside the pictures and
// neither picture is one flat colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/profile/lobby_profile.h"
#include "ui/profile/lobby_profile_custom.h"
#include "user/user_info.h"

namespace {

TEST(ProfileWindow, WritesPngsOfTheProfilePageAndThePictureChooser) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  user.Name = "Commander";
  user.CSID = "BK7Q2M9X";
  user.GetStage(EContentType::Stage_Normal).Clear = 1012;
  user.Info[EProfilePos::Icon] = 1;
  user.Info[EProfilePos::Frame] = 1;
  user.NewProfile = {4};
  auto* page = dynamic_cast<Lobby_Profile*>(game.Ui().Set_Popup(PopupName::Lobby_Profile));
  ASSERT_NE(page, nullptr);
  bunker_test::DrawPopupPicture(game, *page, "Bunker profile", "window_profile", "profile.png", "UIMng/Popup/Lobby_Profile/",
                                {"Frame/Title", "Frame/BtnClose", "Frame/Profile/Icon", "Frame/EditBtn", "Frame/NickName",
                                 "Frame/BtnName", "Frame/Lv", "Frame/ExpBar", "Frame/Code/UserId", "Frame/Code/BtnCopy",
                                 "Frame/Power", "Frame/NormalStage", "Frame/EliteStage"});

  auto* chooser = dynamic_cast<Lobby_Profile_Custom*>(game.Ui().Set_Popup(PopupName::Lobby_Profile_Custom));
  ASSERT_NE(chooser, nullptr);
  bunker_test::DrawPopupPicture(game, *chooser, "Bunker profile pictures", "window_profile", "profile_custom.png",
                                "UIMng/Popup/Lobby_Profile_Custom/",
                                {"Frame/Title", "Frame/BtnClose", "Frame/IconBtn", "Frame/FrameBtn", "Frame/Scroll",
                                 "Frame/Scroll/ViewItemPanel/Row0", "Frame/Scroll/ViewItemPanel/Row3", "Frame/EquipBtn"});
}

}  // namespace
