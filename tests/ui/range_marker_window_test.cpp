// A hero's range marker in the window front end: on stage 1, once a hero fights, its attack
// reach is shown as the map's marker, a filled circle with a dashed outline. The PNG goes to a
// folder of its own under the build folder.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/map/area_draw.h"
#include "battle/map/o_map.h"
#include "battle/units/o_unit.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_bench.h"
#include "engine/window/front_end.h"

namespace {

// Plays a real battle through the bench until a hero is fighting, asks that hero for its reach,
// then checks the marker object and saves one frame.
TEST(RangeMarkerWindow, AHerosReachDrawnAsADashedCircle) {
  // Unless BUNKER_TEST_X11 is set, SDL gets its dummy driver, replacing an inherited value, so no
  // display is needed. This has to come before the window opens.
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::filesystem::path folder = std::filesystem::path(BUNKER_BINARY_DIR) / "range_marker_window";
  std::filesystem::create_directories(folder);
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  // The process id in the name keeps runs at the same time out of each other's data.
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_range_marker_" + std::to_string(::getpid()))).string();
  o.stage = 1;
  o.seed = 7;
  o.pick = EBenchPick::First;
  BattleBench bench(o);
  ASSERT_TRUE(bench.Init() && bench.SetUp() && bench.Enter()) << bench.Error();
  engine::window::FrontEnd window;
  window.AttachUi(&bench.Ui());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker range", 360, 640));

  OUnit* hero = nullptr;
  OMap* map = nullptr;
  // At most 3600 steps; a battle that ends earlier, or the first hero found, stops the loop.
  for (int i = 0; i < 60 * 60 && !bench.IsDone() && hero == nullptr; ++i) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    BattleBaseMng* battle = bench.Battle();
    map = battle != nullptr ? battle->GetMap() : nullptr;
    if (map == nullptr) continue;
    for (const auto& [pos, units] : map->GetAllUnits())
      for (BattleObjBase* u : units)
        if (auto* h = dynamic_cast<OUnit*>(u); h != nullptr && h->IsPlay) hero = h;
  }
  ASSERT_NE(hero, nullptr) << "no hero came onto the field:\n" << bench.CourseText();
  hero->ShowAtkDisUICB();
  bench.Step();
  // A hero was found, so map is the non-null one set in that same pass.
  AreaDraw* marker = map->Area.Get() != nullptr ? map->Area->GetComponent<AreaDraw>() : nullptr;
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->GetObject()->ActiveInHierarchy());
  EXPECT_TRUE(marker->Enabled());
  const std::filesystem::path png = folder / "range_marker.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), png));
  // The size only shows that a picture was written; the dashes are not checked here.
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  window.Close();
  std::error_code ec;
  // With an error code the cleanup reports failure without throwing.
  std::filesystem::remove_all(o.dataDir, ec);
}

}  // namespace
