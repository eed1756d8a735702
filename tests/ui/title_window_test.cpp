// The title screen drawn by the window front end, saved as a PNG (on the dummy driver, and on a
// real X server under Xvfb when the CI machine has one).
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "tables/tool_data.h"
#include "engine/window/front_end.h"
#include "game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/boxes/msg_box_base.h"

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

// The guest box before a first sign-in shows the texts of its own layout, in the game's language.
TEST(TitleWindow, WritesAPngOfTheGuestBoxWithItsOwnTexts) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::FixtureOptions options;
  options.returningPlayer = false;
  bunker_test::GameFixture game(options);
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Terms_of_Use); }));
  MsgBoxBase* box = game.Ui().Set_MsgBox(PopupName::Msg_Login_Guest, "a text set from outside");
  ASSERT_NE(box, nullptr);
  bunker_test::DrawPopupPicture(game, *box, "Bunker guest sign-in", "window_title", "guest_box.png",
                                "UIMng/MsgBox/Msg_Login_Guest/Frame/", {"Title", "Msg", "BtnYes", "BtnNo"});
  const ToolData* td = game.Main().GetToolData();
  auto text = [&](const char* path) {
    const engine::Object* o = game.engine.Find(std::string("UIMng/MsgBox/Msg_Login_Guest/Frame/") + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : std::string("<none>");
  };
  EXPECT_EQ(text("Title"), td->GetString(53));
  EXPECT_EQ(text("Msg"), td->GetString(7068)) << "a message set from outside changes nothing";
}
