// A stage battle in the window front end with Cao Cao, Dian Wei, Diao Chan, Guan Yu and Liu Bei on
// the field and their cards given: a picture (under the build folder) of a frame in which the
// drawn pieces include one of each hero's attack effects on screen: Cao Cao's link, Dian Wei's
// missile, Diao Chan's blade, Guan Yu's beam and Liu Bei's drone.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "battle/effects/o_eff.h"
#include "battle/values/stat_mng.h"
#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/renderer.h"
#include "engine/window/front_end.h"

namespace {

BattleBenchOptions Options() {
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_five_heroes_window_" + std::to_string(::getpid()))).string();
  o.stage = 20;
  o.seed = 7;
  o.deck = {6, 1, 11, 5, 8};
  o.pick = EBenchPick::First;
  return o;
}

/// The effects of `wanted` that have a renderer drawn inside the camera's view this frame.
std::set<EEffName> OnScreen(engine::Engine& engine, const std::set<EEffName>& wanted) {
  std::set<EEffName> out;
  const auto* cam = engine::render::CameraComponent::FindMain(engine);
  if (cam == nullptr) return out;
  const auto view = cam->camera.WorldRect();
  for (OEff* e : engine.FindObjectsOfType<OEff>()) {
    if (!e->IsPlay || wanted.count(e->EffName) == 0 || out.count(e->EffName) != 0) continue;
    for (const engine::render::Renderer* r : e->GetObject()->GetComponentsInChildren<engine::render::Renderer>(false)) {
      const engine::Vec3 p = r->GetObject()->Position();
      const bool inside = p.x >= view.x && p.x <= view.x + view.width && p.y >= view.y && p.y <= view.y + view.height;
      if (r->IsDrawn() && inside) {
        out.insert(e->EffName);
        break;
      }
    }
  }
  return out;
}

TEST(FiveHeroesWindow, APictureOfCaoCaoDianWeiDiaoChanGuanYuAndLiuBeiFighting) {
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
  // The five heroes onto the field, then cards for each.
  for (int card : {2006, 2001, 2011, 2005, 2008, 100602, 100607, 100102, 100105, 101102, 101104, 100502, 100505,
                   100805, 100806, 100810})
    stage->SelectCard(0, card, false);
  // Shorter cool times and a tenth of their power, so the field stays full and their attacks
  // overlap in one frame.
  StatMng_Player* stat = stage->GetPlayerStat(0);
  ASSERT_NE(stat, nullptr);
  for (int hero : {6, 1, 11, 5, 8}) {
    stat->SetOption(hero, 0, EOptionType::CoolTime_Per, -0.5f);
    stat->SetOption(hero, -1, EOptionType::Power_Per, -0.9f);
  }
  const std::map<EEffName, const char*> wanted{{EEffName::Cao_Cao_Atk, "Cao Cao's link"},
                                               {EEffName::Dian_Wei_Atk, "Dian Wei's missile"},
                                               {EEffName::Diao_Chan_Atk, "Diao Chan's blade"},
                                               {EEffName::Guan_Yu_Atk, "Guan Yu's beam"},
                                               {EEffName::Liu_Bei_Weapon, "Liu Bei's drone"}};
  std::set<EEffName> names;
  for (const auto& [n, _] : wanted) names.insert(n);
  std::set<EEffName> seen;
  std::set<EEffName> ever;
  // Ten seconds in, when the drones and missiles are out among the enemies.
  for (int i = 0; i < 7200 && (i < 600 || seen.size() < names.size()) && stage->IsState(BattleBaseMng::EState::Play); ++i) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    seen = OnScreen(bench.Engine(), names);
    ever.insert(seen.begin(), seen.end());
  }
  for (const auto& [n, what] : wanted) {
    EXPECT_EQ(seen.count(n), 1u) << what << " is drawn in the pictured frame" << (ever.count(n) ? " (seen earlier)" : "");
  }
  const std::filesystem::path png = std::filesystem::path(BUNKER_BINARY_DIR) / "five_heroes_battle.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), png));
  EXPECT_TRUE(std::filesystem::exists(png));
  window.Close();
  std::error_code ec;
  std::filesystem::remove_all(Options().dataDir, ec);
}

}  // namespace
