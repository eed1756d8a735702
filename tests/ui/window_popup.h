#pragma once
// A popup drawn by the window front end: frames drawn until it has finished opening, and its
// named controls checked to lie inside the picture.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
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

}  // namespace bunker_test
