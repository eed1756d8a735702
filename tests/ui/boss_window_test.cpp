// A boss in the window front end: the storm fan sage of elite stage 1 mid-strike, its wind blade
// in flight and its warning shrinking on the bunker. The PNG goes to a folder of its own under
// the build folder (on the dummy driver, and on a real X server under Xvfb).
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/enemies/bosses/o_enemy_90003.h"
#include "battle/map/o_map.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_bench.h"
#include "engine/window/front_end.h"

namespace {

TEST(BossWindow, ABossMidStrikeWithItsWarningOnTheBunker) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::filesystem::path folder = std::filesystem::path(BUNKER_BINARY_DIR) / "boss_window";
  std::filesystem::create_directories(folder);
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_boss_window_" + std::to_string(::getpid()))).string();
  o.stage = 2001;
  o.seed = 7;
  o.pick = EBenchPick::First;
  BattleBench bench(o);
  ASSERT_TRUE(bench.Init() && bench.SetUp() && bench.Enter()) << bench.Error();
  engine::window::FrontEnd window;
  window.AttachUi(&bench.Ui());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker boss", 360, 640));

  OEnemy_90003* boss = nullptr;
  for (int i = 0; i < 60 * 120 && !bench.IsDone(); ++i) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    BattleBaseMng* battle = bench.Battle();
    OMap* map = battle != nullptr ? battle->GetMap() : nullptr;
    if (map == nullptr) continue;
    for (OEnemy* e : map->EnemyList<OEnemy>()) {
      auto* b = dynamic_cast<OEnemy_90003*>(e);
      if (b != nullptr && b->GetAtkEff() != nullptr && b->GetWarnEff() != nullptr) boss = b;
    }
    if (boss != nullptr) break;
  }
  ASSERT_NE(boss, nullptr) << "the boss never struck:\n" << bench.CourseText();
  const std::filesystem::path png = folder / "boss_strike.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  window.Close();
  std::error_code ec;
  std::filesystem::remove_all(o.dataDir, ec);
}

}  // namespace
