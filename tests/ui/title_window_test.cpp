// The title screen drawn by the window front end, saved as a PNG (on the dummy driver, and on a
// real X server under Xvfb when the CI machine has one).
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>

#include "core/managers/ui_mng.h"
#include "engine/window/front_end.h"
#include "game_fixture.h"

TEST(TitleWindow, WritesAPngOfTheTitleScreen) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Tap_To_Start); }));
  engine::window::FrontEnd window;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker title", 360, 640));
  for (int i = 0; i < 30; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
  }
  const std::filesystem::path png = std::filesystem::path(BUNKER_BINARY_DIR) / "title_screen.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
}
