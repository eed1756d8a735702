// Bosses in the window front end mid-strike with their warning on the bunker: the storm fan sage
// of elite stage 1 with its wind blade in flight, and the steam basket glutton of elite stage 8
// with its dumpling in flight. The PNGs go to a folder of their own under the build folder (on
// the dummy driver, and on a real X server under Xvfb).
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/enemies/bosses/o_enemy_90003.h"
#include "battle/enemies/bosses/o_enemy_90006.h"
#include "battle/map/o_map.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_bench.h"
#include "engine/window/front_end.h"

namespace {

struct StrikeCase {
  int stage;
  const char* picture;
  /// True for the boss of the stage while its blow flies with its warning up.
  std::function<bool(OEnemy*)> striking;
};
std::ostream& operator<<(std::ostream& o, const StrikeCase& c) { return o << c.stage; }

bool WindBladeFlies(OEnemy* e) {
  auto* b = dynamic_cast<OEnemy_90003*>(e);
  return b != nullptr && b->GetAtkEff() != nullptr && b->GetWarnEff() != nullptr;
}
bool DumplingFlies(OEnemy* e) {
  auto* b = dynamic_cast<OEnemy_90006*>(e);
  OEff_Boss_90006_Atk* shot = b != nullptr ? b->GetShot() : nullptr;
  // Half way: the dumpling has grown and the warning has shrunk towards the blow.
  return shot != nullptr && shot->Warning.Get() != nullptr && shot->Progress >= 0.5f;
}

class BossWindow : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(BossWindow, ABossMidStrikeWithItsWarningOnTheBunker) {
  const StrikeCase& c = GetParam();
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::filesystem::path folder = std::filesystem::path(BUNKER_BINARY_DIR) / "boss_window";
  std::filesystem::create_directories(folder);
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_boss_window_" + std::to_string(::getpid()))).string();
  o.stage = c.stage;
  o.seed = 7;
  o.pick = EBenchPick::First;
  BattleBench bench(o);
  ASSERT_TRUE(bench.Init() && bench.SetUp() && bench.Enter()) << bench.Error();
  engine::window::FrontEnd window;
  window.AttachUi(&bench.Ui());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker boss", 360, 640));

  OEnemy* boss = nullptr;
  for (int i = 0; i < 60 * 120 && !bench.IsDone(); ++i) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    BattleBaseMng* battle = bench.Battle();
    OMap* map = battle != nullptr ? battle->GetMap() : nullptr;
    if (map == nullptr) continue;
    for (OEnemy* e : map->EnemyList<OEnemy>())
      if (c.striking(e)) boss = e;
    if (boss != nullptr) break;
  }
  ASSERT_NE(boss, nullptr) << "the boss never struck:\n" << bench.CourseText();
  const std::filesystem::path png = folder / c.picture;
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  window.Close();
  std::error_code ec;
  std::filesystem::remove_all(o.dataDir, ec);
}

INSTANTIATE_TEST_SUITE_P(Stages, BossWindow,
                         ::testing::Values(StrikeCase{2001, "boss_strike.png", WindBladeFlies},
                                           StrikeCase{2008, "boss_90006_strike.png", DumplingFlies}));

}  // namespace
