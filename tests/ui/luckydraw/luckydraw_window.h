#pragma once
// The lucky draw's window pictures: frames drawn, the picture saved under the build folder's
// "window_luckydraw", not one flat colour, and its controls inside the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/window/front_end.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "tests/ui/window_popup.h"

namespace bunker_test {

inline void DrawLuckyDrawPicture(engine::window::FrontEnd& window, GameFixture& game, const char* name,
                                 const std::string& root, std::initializer_list<const char*> controls) {
  for (int i = 0; i < 40; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
  }
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_luckydraw";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(SavePicture(window, game.engine, dir / name));
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  EXPECT_GT(DistinctColors(image), 8u) << name;
  ExpectInsideWindow(window, game, root, controls);
}

}  // namespace bunker_test
