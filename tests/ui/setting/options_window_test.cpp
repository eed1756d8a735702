// The settings popup on its options tab drawn by the window front end with music off, saved as a
// PNG in a folder of its own under the build folder; its named controls lie inside the picture
// and the picture is not one flat colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/setting/lobby_setting.h"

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
                                {"BgSound", "EffSound", "Vib", "Alram", "Language", "Account", "Ask", "Service", "Privacy",
                                 "Version"});
}

}  // namespace
