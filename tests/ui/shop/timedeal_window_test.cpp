// The cash package screen drawn by the window front end, saved as a PNG in a folder of its own
// under the build folder; its named controls lie inside the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "ui/lobby/lobby_side_links.h"
#include "user/user_info.h"

namespace {

TEST(TimeDealWindow, WritesAPngOfTheCashPackageScreen) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  user.GetItem(4)._Cnt = 2'000;
  game.Main().GetWebMng()->SetConfig(WebConfig::GEMPKG_ENABLE, "1");
  const int64_t now = user.ServerTimeMs();
  user.UpdateTimeDealInfo(80101, now, now + 26 * 3'600'000 + 61'000);
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker time deal", 360, 640));
  LobbySideLinks links;
  ASSERT_NE(links.OpenTimeDealPopup(EContentType::CashPackage, {}), nullptr);
  for (int i = 0; i < 40; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
  }
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_timedeal";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / "cash_package.png"));
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  EXPECT_GT(bunker_test::DistinctColors(image), 8u);
  const engine::Vec2 size = window.ScreenSize();
  for (const char* control : {"Frame/Title", "Frame/Time", "Frame/Rewards/Reward1", "Frame/BtnBuy"}) {
    SCOPED_TRACE(control);
    engine::Vec2 centre;
    ASSERT_TRUE(game.ui->ScreenCenter(std::string("UIMng/Popup/Lobby_Timedeal_DiaPack/") + control, centre));
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, size.x);
    EXPECT_GT(centre.y, 0.0f);
    EXPECT_LT(centre.y, size.y);
  }
}

}  // namespace
