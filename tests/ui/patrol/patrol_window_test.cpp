// The patrol page drawn by the window front end five hours into a patrol, saved as a PNG in a
// folder of its own under the build folder; its named controls lie inside the picture and the
// picture is not one flat colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/patrol/lobby_battle_patrol.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kNow = 1'800'000'000'000;

TEST(PatrolWindow, WritesAPngOfThePatrolPageWithItsControlsInsideThePicture) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  UserInfoHooks hooks = user.GetHooks();
  hooks.ServerTimeMs = [] { return kNow; };
  hooks.IsLockContent = [](EContentType) { return false; };
  user.SetHooks(hooks);
  user.GetStage(EContentType::Stage_Normal).Clear = 1020;
  user.GetStage(EContentType::Stage_Elite).Clear = 2004;
  user.RecentPatrolTime = kNow - 5 * 3'600'000 - 754'000;
  user.PatrolChipStack = 3;
  auto* page = dynamic_cast<Lobby_Battle_Patrol*>(game.Ui().Set_Popup(PopupName::Lobby_Battle_Patrol));
  ASSERT_NE(page, nullptr);

  bunker_test::DrawPopupPicture(game, *page, "Bunker patrol", "window_patrol", "patrol.png", "UIMng/Popup/Lobby_Battle_Patrol/",
                                {"Frame/Title", "Frame/BtnClose", "Frame/StageBox/NormalStage", "Frame/PerHour/GoldText",
                                 "Frame/PerHour/ChipText", "Frame/CurrentTime", "Frame/MaxTime", "Frame/Scroll",
                                 "Frame/Scroll/ViewItemPanel/Row0", "Frame/ClaimBtn", "Frame/FastPatrolBtn",
                                 "Frame/FastPatrolDesc", "Frame/SilverPackage"});
}

}  // namespace
