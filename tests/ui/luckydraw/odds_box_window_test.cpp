// The draw odds box drawn by the window front end over the lobby, saved as a PNG in a folder of
// its own under the build folder: its rows and tabs lie inside the picture and the picture is not
// one flat colour.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>

#include "core/managers/ui_mng.h"
#include "engine/window/front_end.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "ui/boxes/msg_gacha_info.h"
#include "user/user_info.h"

namespace {

TEST(OddsBoxWindow, WritesAPngOfTheOddsBox) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker odds", 360, 640));
  UserInfo& user = *game.Main().GetUserInfo();
  // The grid's single draw: eight prizes of one display name, its group by weight.
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_GachaInfo, {}, {std::any(&user.GetBuyInfo(1301))}), nullptr);
  for (int i = 0; i < 40; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
  }
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_luckydraw";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / "odds_box.png"));
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  EXPECT_GT(bunker_test::DistinctColors(image), 8u);
  const engine::Vec2 size = window.ScreenSize();
  for (const char* control : {"Frame/List/Row0", "Frame/Tab0", "Frame/BtnClose"}) {
    SCOPED_TRACE(control);
    engine::Vec2 centre;
    ASSERT_TRUE(game.ui->ScreenCenter(std::string("UIMng/MsgBox/Msg_GachaInfo/") + control, centre));
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, size.x);
    EXPECT_GT(centre.y, 0.0f);
    EXPECT_LT(centre.y, size.y);
  }
}

}  // namespace
