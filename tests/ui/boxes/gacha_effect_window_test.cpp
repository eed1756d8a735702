// The draw box opening drawn by the window front end over the lobby, saved as PNGs under the
// build folder's "window_luckydraw": the premium box at its first grade, then touched up to
// Legend; its box, glow and skip button lie inside the pictures.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/window/front_end.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/luckydraw/luckydraw_window.h"
#include "tests/ui/window_popup.h"
#include "ui/boxes/gacha_effect.h"

namespace {

TEST(GachaEffectWindow, WritesPngsOfTheBoxBeforeAndAfterTheTouches) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(bunker_test::ReachLobbyScreen(game), nullptr);
  engine::window::FrontEnd window;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker box opening", 360, 640));
  RewardInfo legend;
  legend.Type = ERewardType::Item;
  legend.Idx = 13;
  legend.Cnt = 1;
  auto* fx = dynamic_cast<Gacha_Effect*>(
      game.Ui().Set_Popup(PopupName::Gacha_Effect, {}, {std::any(std::vector<RewardInfo>{legend}), std::any(int32_t{2})}));
  ASSERT_NE(fx, nullptr);
  const engine::Ref<Gacha_Effect> alive(fx);
  ASSERT_TRUE(bunker_test::DrawUntilOpened(window, game, *fx, 10));
  const char* root = "UIMng/Popup/Gacha_Effect/";
  bunker_test::DrawLuckyDrawPicture(window, game, "gacha_effect_start.png", root, {"Box/Base", "Box/Lid", "Glow", "BtnSkip"});
  ASSERT_TRUE(alive.IsValid());
  ASSERT_EQ(fx->GetGrade(), EGrade::Uncommon);
  for (int touch = 0; touch < 3; ++touch) {
    for (int i = 0; i < 90 && fx->GetPhase() != GachaEffectFlow::Phase::WaitTap; ++i) {
      game.Step();
      window.Draw(game.engine);
    }
    ASSERT_TRUE(game.ui->Click(std::string(root) + "BtnTap"));
    game.Step();
  }
  ASSERT_EQ(fx->GetGrade(), EGrade::Legend);
  bunker_test::DrawLuckyDrawPicture(window, game, "gacha_effect_legend.png", root, {"Box/Base", "Box/Lock", "Glow"});
}

}  // namespace
