#pragma once
// A popup drawn by the window front end: frames drawn until it has finished opening, and its
// named controls checked to lie inside the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tests/ui/window_pictures.h"
#include "tests/ui/game_fixture.h"
#include "ui/popup_base.h"

namespace bunker_test {

/// Draws frames until `popup` has finished opening and `settle` frames more; false when it never
/// finished opening.
inline bool DrawUntilOpened(engine::window::FrontEnd& window, GameFixture& game, const PopupBase& popup, int settle = 30) {
  for (int i = 0, opened = 0; i < 1200 && opened < settle; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
    if (popup.IsStart()) ++opened;
  }
  return popup.IsStart();
}

/// Expects the centre of every control (a path under `root`) inside the window.
inline void ExpectInsideWindow(engine::window::FrontEnd& window, GameFixture& game, const std::string& root,
                               std::initializer_list<const char*> controls) {
  const engine::Vec2 size = window.ScreenSize();
  for (const char* control : controls) {
    SCOPED_TRACE(control);
    engine::Vec2 centre;
    ASSERT_TRUE(game.ui->ScreenCenter(root + control, centre));
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, size.x);
    EXPECT_GT(centre.y, 0.0f);
    EXPECT_LT(centre.y, size.y);
  }
}

/// Draws `popup` in a 360 x 640 window titled `title` until it has opened, saves the picture as
/// `file` in the folder `folder` under the build folder, expects it not to be one flat colour and
/// the centre of every control (a path under `root`) inside the window.
inline void DrawPopupPicture(GameFixture& game, const PopupBase& popup, const char* title, const char* folder,
                             const char* file, const std::string& root, std::initializer_list<const char*> controls) {
  engine::window::FrontEnd window;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open(title, 360, 640));
  ASSERT_TRUE(DrawUntilOpened(window, game, popup));
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / folder;
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(SavePicture(window, game.engine, dir / file));
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  EXPECT_GT(DistinctColors(image), 8u) << "not one flat colour";
  ExpectInsideWindow(window, game, root, controls);
}

}  // namespace bunker_test
