// A stage battle in the window front end with Lu Bu, Sun Shangxiang, Xiahou Dun, Zhang Fei and Zhao
// Yun on the field and their cards given: a picture (under the build folder) of a frame in which
// his halberd, her aiming marks, the axe or its explosion, the bullets or their fan blast, and the
// arrows all play inside the field (the test gives Lu Bu a reach that keeps his halberd's circle
// inside the field's width, and sends it once the others fight).
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/effects/o_eff.h"
#include "battle/values/stat_mng.h"
#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "battle/heroes/lu_bu/o_unit_lu_bu.h"
#include "battle/map/o_map.h"
#include "engine/window/front_end.h"

namespace {

BattleBenchOptions Options() {
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_hero_effects_window_" + std::to_string(::getpid()))).string();
  o.stage = 1;
  o.seed = 7;
  o.deck = {7, 9, 10, 4, 3};
  o.pick = EBenchPick::First;
  return o;
}

/// Which hero each effect kind shows.
const std::map<EEffName, int> kShows{
    {EEffName::Lu_Bu_Atk, 7},           {EEffName::Sun_Shangxiang_Aming, 9}, {EEffName::Xiahou_Dun_Atk, 10},
    {EEffName::Xiahou_Dun_Explosion, 10}, {EEffName::Zhang_Fei_Atk, 4},      {EEffName::Zhang_Fei_Shot, 4},
    {EEffName::Zhao_Yun_Atk, 3}};

TEST(HeroEffectsWindow, APictureOfTheSecondHeroGroupFightingWithEveryAttackInView) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  BattleBench bench(Options());
  ASSERT_TRUE(bench.Init() && bench.SetUp() && bench.Enter()) << bench.Error();
  engine::window::FrontEnd window;
  window.AttachUi(&bench.Ui());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker heroes", 360, 640));
  for (int i = 0; i < 600 && (bench.Stage() == nullptr || !bench.Stage()->IsState(BattleBaseMng::EState::Play)); ++i) bench.Step();
  StageMng* stage = bench.Stage();
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(stage->IsState(BattleBaseMng::EState::Play));
  // The five heroes onto the field, then their cards.
  for (int card : {2007, 2009, 2010, 2004, 2003, 100702, 100708, 100902, 100905, 101004, 101006, 100401, 100406,
                   100304, 100305})
    stage->SelectCard(0, card, false);
  // Lu Bu's halberd circles at his reach around the bunker: a reach of 14 keeps its circle inside
  // the field's width, which his table reach of 20 passes.
  ASSERT_NE(stage->GetPlayerStat(0), nullptr);
  stage->GetPlayerStat(0)->SetOption(7, 0, EOptionType::Atk_Dis_Base, -6.0f);
  std::vector<OMap*> maps = bench.Engine().FindObjectsOfType<OMap>();
  ASSERT_EQ(maps.size(), 1u);
  OMap* map = maps[0];
  // The heroes with an attack playing inside the field.
  auto heroesShown = [&] {
    std::map<int, bool> heroes;
    for (OEff* e : bench.Engine().FindObjectsOfType<OEff>()) {
      auto it = kShows.find(e->EffName);
      if (e->IsPlay && it != kShows.end() && map->IsInArea(e->GetPosition())) heroes[it->second] = true;
    }
    return heroes.size();
  };
  std::vector<OUnit_LuBu*> lus = bench.Engine().FindObjectsOfType<OUnit_LuBu>();
  ASSERT_EQ(lus.size(), 1u);
  OUnit_LuBu* lu = lus[0];
  bool halberdSent = false;
  bool all = false;
  for (int i = 0; i < 3600 && !all; ++i) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    all = heroesShown() == 5;
    // The wave stays beyond his reach while the others fight it: his halberd is sent once
    // the other four show.
    if (!all && lu != nullptr && !halberdSent && heroesShown() >= 4) {
      halberdSent = lu->StartAtk_Main() != nullptr;
      all = heroesShown() == 5;
    }
  }
  ASSERT_TRUE(all);
  window.Draw(bench.Engine());
  const std::filesystem::path png = std::filesystem::path(BUNKER_BINARY_DIR) / "hero_effects_battle.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), png));
  EXPECT_TRUE(std::filesystem::exists(png));
  window.Close();
  std::error_code ec;
  std::filesystem::remove_all(Options().dataDir, ec);
}

}  // namespace
