// The tutorial's talk box and its overlay drawn by the window front end in the lobby, saved as
// PNGs in a folder of their own: the overlay frames a control of the lobby and darkens the rest,
// and the talk box shows its line over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/front_end.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/window_pictures.h"
#include "ui/tutorial/talk_box.h"
#include "ui/tutorial/tuto_ui.h"
#include "user/util/utile_class.h"

namespace {

TEST(TutorialWindow, TheOverlayFramesALobbyControlAndTheTalkBoxSpeaksOverIt) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  game.Main().GetUtile()->SetClock(DeviceClock::Fixed(1'800'000'000'000));
  engine::window::FrontEnd window;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("tutorial", 360, 640));
  const auto draw = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      window.PumpEvents(game.engine);
      game.Step();
      window.Draw(game.engine);
    }
  };
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_tutorial";
  std::filesystem::create_directories(dir);

  auto* overlay = game.Ui().ShowTutoUI<TutoUI>(PopupName::TutoUI);
  ASSERT_NE(overlay, nullptr);
  // The lobby's battle tab, as a tutorial step would point at it.
  const std::string tab = std::string(bunker_test::kLobby) + "Bottom/Battle";
  ASSERT_TRUE(game.StepUntil([&] { return game.engine.Find(tab) != nullptr; }, 600));
  engine::Object* target = game.engine.Find(tab);
  overlay->SetFocus(target->GetComponent<engine::ui::RectTransform>());
  draw(30);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / "tutorial_overlay.png"));

  ASSERT_NE(game.Ui().ShowTalkBox(1), nullptr);
  draw(30);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / "tutorial_talk.png"));
}

}  // namespace
