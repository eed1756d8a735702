// A stage battle in the window front end, played with the mouse: the battle screen with the map,
// the hero slots and their gauges, the level-up cards tapped by mouse clicks, and the result.
// PNGs of the battle and of the result go under the build folder (on the dummy driver, and on a
// real X server under Xvfb).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/battle/battle_bench.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "tests/ui/window_mouse.h"
#include "tests/ui/window_pictures.h"
#include "ui/popup_base.h"

namespace {

class BattleWindow : public ::testing::Test {
protected:
  static BattleBenchOptions Options() {
    BattleBenchOptions o;
    o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
    o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_battle_window_" + std::to_string(::getpid()))).string();
    o.stage = 1;
    o.seed = 7;
    o.pick = EBenchPick::Player;  // the level-up screen waits for the mouse
    return o;
  }

  void SetUp() override {
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(bench.Init() && bench.SetUp() && bench.Enter()) << bench.Error();
    window.AttachUi(&bench.Ui());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(window.Open("Bunker battle", 360, 640));
    window.PumpEvents(bench.Engine());
  }
  void TearDown() override {
    window.Close();
    std::error_code ec;
    std::filesystem::remove_all(Options().dataDir, ec);
  }

  // One frame as the game loop runs it; painted every `paintEvery` frames (clicks use the last
  // painted mapping, which stays while the window keeps its size).
  void Frame(bool paint) {
    window.PumpEvents(bench.Engine());
    bench.Step();
    if (paint) window.Draw(bench.Engine());
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame(i % 30 == 0);
    }
    return done();
  }

  UIMng& Ui() { return *bench.Main()->GetUIMng(); }
  engine::Object* Find(const std::string& path) { return bench.Engine().Find("UIMng/" + path); }
  bool Shown(const std::string& path) {
    const engine::Object* o = Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string TextAt(const std::string& path) {
    const engine::Object* o = Find(path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->PlainText() : std::string();
  }

  // A left click of the mouse on the centre of the control at `path`, as SDL reports it.
  bool ClickWithMouse(const std::string& path) {
    engine::Vec2 screen;
    if (!bench.Ui().ScreenCenter("UIMng/" + path, screen)) return false;
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window.Window(), &ww, &wh);
    const engine::Vec2 size = window.ScreenSize();
    const int x = static_cast<int>(screen.x * static_cast<float>(ww) / size.x);
    const int y = static_cast<int>((size.y - screen.y) * static_cast<float>(wh) / size.y);
    return bunker_test::PushMouseClick(window, x, y);
  }
  // The button of the card look shown at `path` (the look depends on the card's kind).
  engine::ui::Button* CardButton(const std::string& path) {
    engine::Object* slot = Find(path);
    if (slot == nullptr) return nullptr;
    for (engine::Object* look : slot->Children())
      if (look->ActiveInHierarchy())
        if (auto* button = look->GetComponent<engine::ui::Button>()) return button;
    return nullptr;
  }
  bool LevelUpOpen() {
    const PopupBase* top = Ui().GetLastPopup();
    return top != nullptr && top->GetPopupName() == PopupName::Battle_LevelUp && top->IsStart();
  }
  std::filesystem::path Png(const char* name) const { return std::filesystem::path(BUNKER_BINARY_DIR) / name; }

  BattleBench bench{Options()};
  engine::window::FrontEnd window;
};

TEST_F(BattleWindow, TheBattleScreenShowsAndTheLevelUpCardsTakeMouseClicksUntilTheResult) {
  StageMng* stage = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (stage = bench.Stage()) != nullptr && stage->IsState(BattleBaseMng::EState::Play); },
                          3000));
  // The battle screen: the map, the bunker gauge and the buttons (the hero slots show as heroes
  // join the field).
  ASSERT_NE(Ui().GetMainUI(), nullptr);
  const std::string root = "Main/" + Ui().GetMainUI()->GetObject()->Name();
  EXPECT_TRUE(Shown(root + "/Bunker"));
  EXPECT_TRUE(Shown(root + "/Buttons/BtnPause"));
  Frame(true);
  const engine::window::PaintStats seen = window.Painter()->Stats();
  EXPECT_GT(seen.worldRenderers, 0) << "the map and the bunker";
  EXPECT_GT(seen.texts, 0);
  EXPECT_GT(seen.controls, 0) << "buttons drawn as controls";
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), Png("battle_screen.png")));

  // Each level-up waits for a card tapped by mouse; the battle stands still meanwhile.
  int picks = 0;
  bool screenshotTaken = false;
  bool heroSeen = false;
  for (int frame = 0; frame < 200000 && !bench.IsDone(); ++frame) {
    if (LevelUpOpen()) {
      Frame(true);
      const std::string card = "Popup/Battle_LevelUp/Normal/Row/Card0";
      const std::string boss = "Popup/Battle_LevelUp/Boss/Line1/Card0";
      const std::string path = Shown(card) ? card : boss;
      ASSERT_TRUE(Shown(path)) << "a card to tap";
      // The cards take taps once they have turned up.
      ASSERT_TRUE(FramesUntil([&] { return CardButton(path) != nullptr && CardButton(path)->IsInteractable(); }, 600));
      Frame(true);
      if (!screenshotTaken) {
        ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), Png("battle_levelup.png")));
        screenshotTaken = true;
      }
      ASSERT_TRUE(ClickWithMouse(path));
      ASSERT_TRUE(FramesUntil([&] { return !LevelUpOpen(); }, 600)) << "the tapped card closes the pick";
      ++picks;
      continue;
    }
    if (!heroSeen && Shown(root + "/Slots/Slot0")) {
      // A hero joined: its slot shows its icon, level and gauge.
      heroSeen = true;
      EXPECT_TRUE(Shown(root + "/Slots/Slot0/Icon"));
      EXPECT_TRUE(Shown(root + "/Slots/Slot0/Gauge"));
      for (int i = 0; i < 120; ++i) Frame(false);  // let it fight a little
      Frame(true);
      ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), Png("battle_heroes.png")));
    }
    Frame(frame % 60 == 0);
  }
  ASSERT_TRUE(bench.IsDone()) << "the battle reached its result";
  EXPECT_GT(picks, 0) << "at least one level-up was played with the mouse";
  EXPECT_TRUE(heroSeen) << "a hero card brought a hero into its slot";
  ASSERT_TRUE(FramesUntil([&] { return Ui().IS_PopupUI(PopupName::Battle_Result); }, 600));
  // The result: its title, the rewards, then its buttons; closing it is a mouse click too.
  const std::string result = "Popup/Battle_Result";
  ASSERT_TRUE(FramesUntil([&] { return Shown(result + "/Buttons/BtnClose"); }, 1200));
  EXPECT_EQ(TextAt(result + "/Title/State"), "Victory");
  Frame(true);
  ASSERT_TRUE(bunker_test::SavePicture(window, bench.Engine(), Png("battle_result.png")));
  EXPECT_GT(std::filesystem::file_size(Png("battle_result.png")), 100u);
  ASSERT_TRUE(ClickWithMouse(result + "/Buttons/BtnClose"));
  EXPECT_TRUE(FramesUntil([&] { return !Ui().IS_PopupUI(PopupName::Battle_Result); }, 600)) << "the result closes";
}

}  // namespace
