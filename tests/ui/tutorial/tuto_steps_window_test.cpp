// The guided tutorials as a new player sees them in the window front end, against the stand-in
// server run in-process: the first battle's talks and its aiming overlay, then in the lobby the
// talk and the frames of the clear-reward, chest, chip, equip, training and hero steps. Each step is saved as a
// PNG in a folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/window/front_end.h"
#include "tests/ui/tutorial/tuto_lobby_steps.h"
#include "tests/ui/window_pictures.h"
#include "ui/tutorial/tuto_proc_start.h"

namespace {

class TutoStepsWindow : public bunker_test::TutoLobbySteps {
protected:
  void SetUp() override {
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    TutoLobbySteps::SetUp();
    if (HasFatalFailure()) return;
    window_.AttachUi(game_->ui.get());
    window_.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(window_.Open("tutorial steps", 360, 640));
    dir_pictures_ = std::filesystem::path(BUNKER_BINARY_DIR) / "window_tutorial";
    std::filesystem::create_directories(dir_pictures_);
  }
  /// Draws a few frames (the step waits for the player meanwhile) and saves the last one.
  void Snap(const std::string& name) {
    for (int i = 0; i < 20; ++i) {
      window_.PumpEvents(game_->engine);
      game_->Step();
      window_.Draw(game_->engine);
    }
    EXPECT_TRUE(bunker_test::SavePicture(window_, game_->engine, dir_pictures_ / name));
    ++saved_;
  }

  engine::window::FrontEnd window_;
  std::filesystem::path dir_pictures_;
  int saved_ = 0;
};

TEST_F(TutoStepsWindow, TheFirstBattleAndTheLobbyStepsAsThePlayerSeesThem) {
  using Step = TutoProc_Start::TutoStep_Start;
  atBattleStep_ = [this](Step step) {
    if (step == Step::Talk1) Snap("tuto_battle_talk1.png");
    if (step == Step::StagePlay_DragPop) Snap("tuto_battle_drag.png");
    if (step == Step::Talk3) Snap("tuto_battle_talk3.png");
  };
  atStep_ = [this](TutoKind kind, int step) {
    const std::string name = "tuto_" + std::string(ToString(kind)) + "_" + std::to_string(step) + ".png";
    const bool shown = (kind == TutoKind::ClearReward && step <= 3) || kind == TutoKind::EquipChip ||
                       (kind == TutoKind::EquipItem && step >= 2) ||
                       (kind == TutoKind::Training && (step <= 4 || step == 7)) ||
                       (kind == TutoKind::Unit_Upgrade && step != 4 && step != 6);
    if (shown) Snap(name);
  };
  ThroughTheDeckTutorials();
  if (HasFatalFailure()) return;
  TrainingTutorial();
  if (HasFatalFailure()) return;
  WinTheTrainingBattle();
  if (HasFatalFailure()) return;
  UnitUpgradeTutorial();
  if (HasFatalFailure()) return;
  EXPECT_EQ(saved_, 21);
}

}  // namespace
