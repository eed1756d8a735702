// A stage battle in the window front end with Lu Bu, Sun Shangxiang and Zhao Yun on the field and
// their cards given: a picture (under the build folder) of a frame in which his halberd, her aiming
// marks and his arrows all play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "battle/effects/o_eff.h"
#include "battle/values/stat_mng.h"
#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"
#include "engine/core/engine.h"
#include "engine/window/front_end.h"

namespace {

BattleBenchOptions Options() {
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_hero_effects_window_" + std::to_string(::getpid()))).string();
  o.stage = 1;
  o.seed = 7;
  o.deck = {7, 9, 3};
  o.pick = EBenchPick::First;
  return o;
}

TEST(HeroEffectsWindow, APictureOfLuBuSunShangxiangAndZhaoYunFighting) {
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
  // The three heroes onto the field, then their cards.
  for (int card : {2007, 2009, 2003, 100702, 100708, 100902, 100905, 100304, 100305, 100391}) stage->SelectCard(0, card, false);
  // Lu Bu's reach as far as the others', so his halberd meets the wave before they clear it.
  ASSERT_NE(stage->GetPlayerStat(0), nullptr);
  stage->GetPlayerStat(0)->SetOption(7, 0, EOptionType::Atk_Dis_Base, 4.0f);
  const std::set<EEffName> wanted{EEffName::Lu_Bu_Atk, EEffName::Sun_Shangxiang_Aming, EEffName::Zhao_Yun_Atk};
  std::set<EEffName> seen;
  int together = 0;
  for (int i = 0; i < 3600 && together < 1; ++i) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    seen.clear();
    for (OEff* e : bench.Engine().FindObjectsOfType<OEff>()) {
      if (e->IsPlay && wanted.count(e->EffName) != 0) seen.insert(e->EffName);
    }
    together = seen.size() == wanted.size() ? together + 1 : 0;
  }
  EXPECT_EQ(seen.size(), wanted.size());
  window.Draw(bench.Engine());
  const std::filesystem::path png = std::filesystem::path(BUNKER_BINARY_DIR) / "hero_effects_battle.png";
  ASSERT_TRUE(window.SaveScreenshot(bench.Engine(), png));
  EXPECT_TRUE(std::filesystem::exists(png));
  window.Close();
  std::error_code ec;
  std::filesystem::remove_all(Options().dataDir, ec);
}

}  // namespace
