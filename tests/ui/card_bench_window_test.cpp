// The card bench in the window front end: a hero whose active skill is ready shows its red debug
// button in the top-left corner; a mouse click on it stops the battle's clock and opens the
// hero's skill screen, and closing that screen gives the clock back and starts the skill. A PNG
// of the bench with its button goes under the build folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/units/o_unit.h"
#include "core/battle/battle_bench.h"
#include "core/battle/battle_field.h"
#include "core/battle/test_battle_mngs.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/window/front_end.h"
#include "tests/ui/window_mouse.h"
#include "tests/ui/window_pictures.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/popup_base.h"

namespace {

constexpr int kHero = 1;  // a hero with an active skill card
constexpr const char* kPlainPopup = R"({
  "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "PopupBase"}]})";

class CardBenchWindow : public ::testing::Test {
protected:
  static BattleBenchOptions Options() {
    BattleBenchOptions o;
    o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";  // no data folder: the bench makes its own
    o.extraTemplates = {{"Popup/Battle_Pause", kPlainPopup}};
    o.frontEndStartsDebugFrames = true;
    return o;
  }

  void SetUp() override {
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(bench.Init()) << bench.Error();
    engine::window::DebugButtons* debug = &bench.DebugGui();
    ASSERT_TRUE(bench.EnterBench([debug](engine::Object& o) {
      auto* m = o.AddComponent<CardTestMng>();
      m->UseAllUnitCard = {kHero};
      m->DebugGUI = debug;
    }));
    window.AttachUi(&bench.Ui());
    window.AttachDebugButtons(debug);
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(window.Open("Bunker card bench", 360, 640));
  }
  void TearDown() override { window.Close(); }

  void Frame(bool paint) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    if (paint) window.Draw(bench.Engine());
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame(true);
    }
    return done();
  }
  CardTestMng* Mng() { return dynamic_cast<CardTestMng*>(bench.Battle()); }
  OUnit* Hero() {
    CardTestMng* mng = Mng();
    if (mng == nullptr || mng->GetMap() == nullptr) return nullptr;
    for (BattleObjBase* o : battle_field::GetUnitObjs(mng->GetMap(), 0)) {
      if (auto* unit = dynamic_cast<OUnit*>(o); unit != nullptr && unit->GetUnitIdx() == kHero) return unit;
    }
    return nullptr;
  }
  // A left click of the mouse at an output pixel, as SDL reports it.
  bool ClickAt(float px, float py) {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window.Window(), &ww, &wh);
    const engine::Vec2 size = window.ScreenSize();
    return bunker_test::PushMouseClick(window, static_cast<int>(px * static_cast<float>(ww) / size.x),
                                       static_cast<int>(py * static_cast<float>(wh) / size.y));
  }
  float Scale() { return bench.Engine().GetTime().TimeScale(); }

  BattleBench bench{Options()};
  engine::window::FrontEnd window;
};

}  // namespace

TEST_F(CardBenchWindow, AReadySkillShowsItsButtonWhoseClickOpensTheSkillScreenAtTimeScaleZero) {
  ASSERT_TRUE(FramesUntil([&] { return Mng() != nullptr && Mng()->IsState(BattleBaseMng::EState::Play) && Hero() != nullptr; },
                          3000));
  const ToolData& td = *bench.Main()->GetToolData();
  // The shipped heroes have no skill screen of their own yet: this one opens a plain screen.
  auto* record = const_cast<TUnitInfoData*>(td.Get_TUnitInfo(kHero));
  ASSERT_NE(record, nullptr);
  ASSERT_GT(record->ActiveCard, 0);
  record->ActiveSkill.Popup = static_cast<int>(PopupName::Battle_Pause);
  const std::string name = record->GetName(td);

  // Not ready: no button.
  OUnit* hero = Hero();
  hero->ActiveSkillTime.Init(30.0f);
  Frame(true);
  EXPECT_TRUE(bench.DebugGui().Current().empty());

  // Ready: one red 60 by 60 button at (10, 20) with the hero's name.
  hero->ActiveSkillTime.Now = 0.0f;
  Frame(true);
  ASSERT_EQ(bench.DebugGui().Current().size(), 1u);
  const engine::window::DebugButtons::Item button = bench.DebugGui().Current()[0];
  EXPECT_EQ(button.label, name);
  EXPECT_FLOAT_EQ(button.x, 10.0f);
  EXPECT_FLOAT_EQ(button.y, 20.0f);
  EXPECT_FLOAT_EQ(button.width, 60.0f);
  EXPECT_FLOAT_EQ(button.height, 60.0f);
  EXPECT_EQ(button.style.background, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_TRUE(button.style.bold);
  EXPECT_EQ(window.Painter()->Stats().debugButtons, 1);
  const std::filesystem::path png = std::filesystem::path(BUNKER_BINARY_DIR) / "card_bench_debug_button.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), png));

  // A click on it: the clock stands and the skill screen opens with the hero; its close gives
  // the clock back, and only a close with 1 starts the skill (which sets its wait anew).
  const float scale = Scale();
  ASSERT_GT(scale, 0.0f);
  UIMng& ui = *bench.Main()->GetUIMng();
  for (const int result : {0, 1}) {
    SCOPED_TRACE(result);
    hero->ActiveSkillTime.Init(30.0f);
    hero->ActiveSkillTime.Now = 0.0f;
    Frame(true);
    ASSERT_EQ(bench.DebugGui().Current().size(), 1u);
    ASSERT_TRUE(ClickAt(40.0f, 50.0f));
    Frame(true);
    ASSERT_TRUE(ui.IS_PopupUI(PopupName::Battle_Pause));
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_EQ(std::any_cast<BattleObjBase*>(ui.GetLastPopup()->GetArgs().at(0)), hero);
    Frame(true);
    EXPECT_TRUE(bench.DebugGui().Current().empty()) << "no button while the hero's screen is on top";
    EXPECT_FLOAT_EQ(hero->ActiveSkillTime.Max, 30.0f) << "the skill waits for the screen";

    ui.GetLastPopup()->Close(result);
    ASSERT_TRUE(FramesUntil([&] { return !ui.IS_PopupUI(PopupName::Battle_Pause); }, 120));
    EXPECT_FLOAT_EQ(Scale(), scale);
    EXPECT_EQ(hero->ActiveSkillTime.Max != 30.0f, result == 1) << "started only on 1";
  }
}
