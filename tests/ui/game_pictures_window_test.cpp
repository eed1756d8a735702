// The game as a player sees it in the window: stage 1, its level-up pick and its finished result,
// a busy stage with elites and a boss stage, each drawn from our own pictures. Every picture is
// checked to show no object or asset name and no texts running into each other. The PNGs go to
// game_pictures/ under the build folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_bench.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "tables/enemy_tables.h"
#include "tests/ui/window_pictures.h"
#include "ui/battle/battle_result.h"
#include "ui/popup_base.h"

namespace {

// Runs a real battle on a bench, shows it through a front-end window and saves drawn frames as
// PNGs. Start builds the bench, brings it into a stage and opens the window on the bench's UI; the
// tests then advance both together, one Frame at a time, until a condition holds, and call
// Picture. Taps go to the bench's UI by object path. Start must come before the other helpers,
// because they use the bench without checking that it exists.
class GamePictures : public ::testing::Test {
protected:
  void Start(int stage, EBenchPick pick) {
    BattleBenchOptions o;
    o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
    // The process id keeps test processes running side by side out of each other's data.
    o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_game_pictures_" + std::to_string(::getpid()))).string();
    o.stage = stage;
    o.seed = 7;
    o.pick = pick;
    // Kept before Init runs, so TearDown can remove the directory even when starting up fails.
    dataDir = o.dataDir;
    bench = std::make_unique<BattleBench>(o);
    // SDL reads this variable when its video starts, so it has to be set before the window opens.
    // BUNKER_TEST_X11 counts by being present, whatever its value.
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(bench->Init() && bench->SetUp() && bench->Enter()) << bench->Error();
    window.AttachUi(&bench->Ui());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(window.Open("Bunker", 540, 960));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The window holds a pointer to the bench's UI, so it closes before the bench goes.
    window.Close();
    bench.reset();
    std::error_code ec;
    // Empty when Start never ran. The error_code form reports a failed removal through ec instead
    // of throwing.
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }

  void Frame() {
    window.PumpEvents(bench->Engine());
    bench->Step();
  }
  // Tests the condition before each frame, so one that already holds costs no frame. It is asked
  // once more at the end, which lets the last frame count but means `done` must give the same
  // answer when repeated.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  /// Enemies on the field, and how many of them are of `grade`.
  int Enemies(EEnemyGrade grade, int* ofGrade) {
    BattleBaseMng* battle = bench->Battle();
    OMap* map = battle != nullptr ? battle->GetMap() : nullptr;
    *ofGrade = 0;
    if (map == nullptr) return 0;
    int all = 0;
    for (OEnemy* e : map->EnemyList<OEnemy>()) {
      if (e == nullptr || !e->GetObject()->ActiveInHierarchy()) continue;
      ++all;
      if (e->GetTEnemy() != nullptr && e->GetTEnemy()->Grade == grade) ++*ofGrade;
    }
    return all;
  }
  UIMng& Ui() { return *bench->Main()->GetUIMng(); }
  // The helpers take paths below "UIMng/", while Click needs the prefix written out.
  engine::Object* Find(const std::string& path) { return bench->Engine().Find("UIMng/" + path); }
  bool Shown(const std::string& path) {
    const engine::Object* o = Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  bool Tappable(const std::string& path) {
    const engine::Object* o = Find(path);
    const auto* b = o != nullptr ? o->GetComponent<engine::ui::Button>() : nullptr;
    return b != nullptr && o->ActiveInHierarchy() && b->IsInteractable();
  }
  bool Picture(const char* name) {
    window.Draw(bench->Engine());
    return bunker_test::SavePicture(window, bench->Engine(), folder / name);
  }

  const std::filesystem::path folder = std::filesystem::path(BUNKER_BINARY_DIR) / "game_pictures";
  std::string dataDir;
  std::unique_ptr<BattleBench> bench;
  // Declared after the bench, so it is destroyed first.
  engine::window::FrontEnd window;
};

TEST_F(GamePictures, StageOneItsLevelUpPickAndTheFinishedResult) {
  Start(1, EBenchPick::Player);
  int none = 0;
  // `none` only receives the elite count; the wait is for three enemies of whatever grade.
  ASSERT_TRUE(FramesUntil([&] { return Enemies(EEnemyGrade::Elite, &none) >= 3; }, 60 * 60)) << bench->CourseText();
  ASSERT_TRUE(Picture("stage_1.png"));
  EXPECT_GT(window.Painter()->Stats().pictures, 5) << "the map, the bunker and the enemies from their pictures";

  // Every level-up is picked by tapping its first card; the first pick is pictured.
  bool pictured = false;
  // The limit counts passes of this loop; frames spent waiting inside a pick are not included.
  for (int frame = 0; frame < 200000 && !bench->IsDone(); ++frame) {
    const PopupBase* top = Ui().GetLastPopup();
    if (top != nullptr && top->GetPopupName() == PopupName::Battle_LevelUp && top->IsStart()) {
      // The popup has two layouts, and the first card is looked up in the one on show.
      const std::string card = Shown("Popup/Battle_LevelUp/Normal/Row/Card0") ? "Popup/Battle_LevelUp/Normal/Row/Card0"
                                                                              : "Popup/Battle_LevelUp/Boss/Line1/Card0";
      engine::Object* slot = Find(card);
      ASSERT_NE(slot, nullptr);
      std::string look;
      // A slot can hold several faces, so this waits for an active child that is also an
      // interactable button.
      ASSERT_TRUE(FramesUntil([&] {
        for (engine::Object* child : slot->Children())
          if (child->ActiveInHierarchy() && Tappable(card + "/" + child->Name())) look = card + "/" + child->Name();
        return !look.empty();
      }, 600));
      if (!pictured) pictured = Picture("level_up.png");
      ASSERT_TRUE(bench->Ui().Click("UIMng/" + look));
      // Waits until this popup is no longer the last one, so the same pick is not tapped twice.
      ASSERT_TRUE(FramesUntil([&] { return Ui().GetLastPopup() != top; }, 600));
      continue;
    }
    Frame();
  }
  ASSERT_TRUE(bench->IsDone());
  EXPECT_TRUE(pictured) << "a level-up pick came";

  // The result once revealed: the stars earned, the rewards and the close button, side by side.
  ASSERT_TRUE(FramesUntil([&] { return Ui().IS_PopupUI(PopupName::Battle_Result); }, 600));
  auto* result = dynamic_cast<Battle_Result*>(Ui().GetLastPopup());
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return result->IsRevealDone(); }, 60 * 30));
  const std::string root = "Popup/Battle_Result";
  ASSERT_TRUE(result->IsWin()) << bench->CourseText();
  EXPECT_GE(result->StarCount(), 1);
  int lit = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string star = root + "/Title/Stars/Star" + std::to_string(i);
    EXPECT_TRUE(Shown(star));
    // All three stars are shown whatever was earned and only the colour differs: a two-star win
    // has to give lit == 2.
    lit += Find(star)->GetComponent<engine::ui::Image>()->color == Battle_Result::kStarLit ? 1 : 0;
  }
  EXPECT_EQ(lit, result->StarCount());
  ASSERT_FALSE(result->Rewards().empty()) << "a won stage grants rewards";
  EXPECT_TRUE(result->RewardScroll->GetItem(0) != nullptr && result->RewardScroll->GetItem(0)->ActiveInHierarchy());
  EXPECT_TRUE(Tappable(root + "/Buttons/BtnClose"));
  ASSERT_TRUE(Picture("result.png"));
  ASSERT_TRUE(bench->Ui().Click("UIMng/" + root + "/Buttons/BtnClose"));
  EXPECT_TRUE(FramesUntil([&] { return !Ui().IS_PopupUI(PopupName::Battle_Result); }, 600));
}

TEST_F(GamePictures, ABusyStageWithElitesAndABossStage) {
  struct Case {
    int stage;
    EEnemyGrade grade;
    int crowd;  // enemies on the field at least
    const char* png;
  };
  for (const Case c : {Case{16, EEnemyGrade::Elite, 8, "elites.png"}, Case{10, EEnemyGrade::Boss, 1, "boss.png"}}) {
    SCOPED_TRACE(c.png);
    // Ends the previous case before the next Start. On the first pass there is no bench and
    // dataDir is empty, so nothing is removed.
    TearDown();
    Start(c.stage, EBenchPick::First);
    int ofGrade = 0;
    // Enemies has to be called first, since it fills the ofGrade read after it. For stage 16 that
    // means eight enemies with at least one elite among them.
    ASSERT_TRUE(FramesUntil([&] { return Enemies(c.grade, &ofGrade) >= c.crowd && ofGrade > 0; }, 60 * 240)) << bench->CourseText();
    // Into the fight: the boss's warning has closed and the crowd has marched down the field.
    ASSERT_TRUE(FramesUntil([&] { return !Ui().IS_PopupUI(PopupName::Battle_Boss); }, 60 * 30));
    // Up to 300 more frames, fewer if the battle ends first.
    for (int i = 0; i < 60 * 5 && !bench->IsDone(); ++i) Frame();
    // Counts again, so the next check reads a fresh ofGrade rather than the one from before the
    // march.
    ASSERT_GT(Enemies(c.grade, &ofGrade), 0);
    EXPECT_GT(ofGrade, 0) << "the " << c.png << " kind is still on the field";
    ASSERT_TRUE(Picture(c.png));
    EXPECT_GT(window.Painter()->Stats().pictures, 5);
  }
}

}  // namespace
