// The settings popup on its options tab drawn by the window front end with music off, saved as a
// PNG in a folder of its own under the build folder; its named controls lie inside the picture
// and the picture is not one flat colour. The account page, the deletion's typed check, the
// maintenance box and the reviewer's code box are drawn the same way.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <string>

#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_server_check.h"
#include "ui/setting/lobby_setting.h"
#include "ui/setting/lobby_setting_account.h"

namespace {

TEST(OptionsWindow, WritesAPngOfTheOptionsTabWithItsControlsInsideThePicture) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  SoundMng::Instance()->SetVolume(SoundMng::BGM, 0.0f);
  auto* setting = dynamic_cast<Lobby_Setting*>(game.Ui().Set_Popup(PopupName::Lobby_Setting));
  ASSERT_NE(setting, nullptr);
  bunker_test::DrawPopupPicture(game, *setting, "Bunker options", "window_options", "options.png",
                                "UIMng/Popup/Lobby_Setting/Frame/Pages/Item_Setting_Config/",
                                {"BgSound", "EffSound", "Vib", "Alram", "Language", "Account", "Ask", "Service", "Privacy", "Coupon",
                                 "Version"});
}

TEST(OptionsWindow, WritesPngsOfTheAccountPageAndTheDeletionCheck) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  auto* page = dynamic_cast<Lobby_Setting_Account*>(game.Ui().Set_Popup(PopupName::Lobby_Setting_Account));
  ASSERT_NE(page, nullptr);
  bunker_test::DrawPopupPicture(game, *page, "Bunker account", "window_options", "account.png",
                                "UIMng/Popup/Lobby_Setting_Account/Frame/",
                                {"Title", "BtnBack", "List/Guest/Name", "List/Guest/CheckBox", "List/Google/BtnLink",
                                 "List/Google/NoLink", "BtnLogOut", "BtnDelete"});
  MsgBoxBase* check = game.Ui().Set_MsgBox(PopupName::Msg_Setting_Delete_Check);
  ASSERT_NE(check, nullptr);
  bunker_test::DrawPopupPicture(game, *check, "Bunker account deletion", "window_options", "delete_check.png",
                                "UIMng/MsgBox/Msg_Setting_Delete_Check/Frame/", {"Title", "Msg", "Input", "Btn", "BtnClose"});
  check->OnNO();
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr; }, 120));
  MsgBoxBase* maintenance = game.Ui().Set_MsgBox(
      PopupName::Msg_ServerCheck, {}, {std::any(std::string("2026-01-01 00:00:00")), std::any(std::string("2999-01-01 06:00:00"))});
  ASSERT_NE(maintenance, nullptr);
  bunker_test::DrawPopupPicture(game, *maintenance, "Bunker maintenance", "window_options", "server_check.png",
                                "UIMng/MsgBox/Msg_ServerCheck/Frame/", {"Title", "Msg", "Timer", "BtnOK"});
  maintenance->OnYES();
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr; }, 120));
  MsgBoxBase* reviewer = game.Ui().Set_MsgBox(PopupName::Msg_ReviewerCode);
  ASSERT_NE(reviewer, nullptr);
  bunker_test::DrawPopupPicture(game, *reviewer, "Bunker reviewer code", "window_options", "reviewer_code.png",
                                "UIMng/MsgBox/Msg_ReviewerCode/Frame/", {"Title", "Msg", "Input", "Btn", "BtnClose"});
}

}  // namespace
