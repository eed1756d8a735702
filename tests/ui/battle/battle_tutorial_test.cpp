// The battle screens under the first-battle tutorial: the main screen's buttons let through only
// the touch the tutorial expects, the level-up pick moves the tutorial on when it opens and when
// it closes, and the result of the tutorial battle offers no gold package.
#include <gtest/gtest.h>

#include "battle_screen_fixture.h"
#include "ui/battle/battle_levelup.h"
#include "ui/battle/battle_result.h"
#include "ui/battle/main_stage.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/tutorial/tuto_check.h"

namespace bunker_test {
namespace {

// The first-battle tutorial held at a step the test sets; it lets through only the touches listed.
class HeldStartTuto : public IF_TutoProc {
public:
  // Set directly by the test; Next does not advance it, so the step stays put until the test
  // changes it.
  int state = 0;
  std::vector<int> nexts;                          // the step each Next found
  std::vector<std::pair<TutoTouchCheckType, TutoArgs>> touches;
  // Compared with the first touch argument, so {2} lets only button 2 through.
  std::vector<int> allowedButtons;                 // MAIN_Stage first arguments that pass

  int GetState() const override { return state; }
  // Accepts a start only at LoadingEnd, the position that Play passes to TutoStart.
  bool Check(TutoStartPos pos, int, const TutoArgs&) override { return pos == TutoStartPos::LoadingEnd; }
  void Play(std::function<void()>) override {}
  void Next(const TutoArgs&) override { nexts.push_back(state); }
  // True means the touch is refused. Each query is recorded before the decision, so refused
  // touches show up in `touches` as well. Other touch types and empty arguments are refused
  // outright.
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override {
    touches.emplace_back(type, args);
    if (type != TutoTouchCheckType::MAIN_Stage || args.empty()) return true;
    // The pointer form of any_cast yields null for a non-int argument instead of throwing, and
    // such a touch counts as locked.
    const int* button = std::any_cast<int>(&args[0]);
    return button == nullptr || std::find(allowedButtons.begin(), allowedButtons.end(), *button) == allowedButtons.end();
  }
};

// Installs the held script as the Start tutorial. The tutorial checker takes ownership of it, and
// `script` stays behind as a plain pointer through which tests set steps and read what was
// recorded.
class TutorialScreens : public BattleScreens {
protected:
  void SetUp() override {
    BattleScreens::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // code below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    tuto = game.Main().GetTutoCheck();
    ASSERT_NE(tuto, nullptr);
    auto proc = std::make_unique<HeldStartTuto>();
    script = proc.get();
    tuto->SetTuto(TutoKind::Start, std::move(proc));
  }
  // Starts the tutorial at `step`; touches pass from the next frame on.
  void Play(int step) {
    ASSERT_TRUE(tuto->TutoStart(TutoKind::None, TutoStartPos::LoadingEnd));
    tuto->Next();
    // The step is set and the record cleared after the start sequence, so `nexts` holds only calls
    // made by the screens under test.
    script->state = step;
    script->nexts.clear();
    game.Step();
  }
  TutoCheck* tuto = nullptr;
  HeldStartTuto* script = nullptr;
};

// Taps four buttons with only button 2 allowed. Tap returns true even for a refused button,
// because the click itself lands, so the proof lies in the battle's state and in the list of
// queries.
TEST_F(TutorialScreens, MainScreenButtonsPassOnlyTheTouchTheTutorialExpects) {
  auto* screen = dynamic_cast<MAIN_Stage*>(game.Ui().Set_MainUI(PopupName::MAIN_Stage, {}, {Host()}));
  ASSERT_NE(screen, nullptr);
  screen->Init();
  game.StepFrames(2);
  Play(4);
  script->allowedButtons = {2};
  const std::string root = "Main/Stage/Buttons/";
  ASSERT_TRUE(Tap(root + "BtnPause"));
  EXPECT_EQ(battle->pauses, 0) << "the pause is not the expected touch";
  ASSERT_TRUE(Tap(root + "BtnCards"));
  EXPECT_EQ(game.Ui().GetLastPopup(PopupName::Battle_SelectCard), nullptr);
  EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f) << "a refused overview does not freeze the battle";
  ASSERT_TRUE(Tap(root + "BtnSpeed"));
  EXPECT_EQ(battle->speedGrade, 2) << "the speed button has no tutorial check";
  ASSERT_TRUE(Tap(root + "BtnTarget"));
  EXPECT_EQ(battle->searchMode, BattleScreenHost::ESearchTargetMode::Grade) << "the expected touch passes";
  std::vector<int> asked;
  // The speed button was tapped between the card view and the target mode yet adds no entry, so
  // the expected list has three items for four taps.
  for (const auto& [type, args] : script->touches) {
    EXPECT_EQ(type, TutoTouchCheckType::MAIN_Stage);
    if (!args.empty()) asked.push_back(std::any_cast<int>(args[0]));
  }
  EXPECT_EQ(asked, (std::vector<int>{0, 3, 2})) << "pause 0, card view 3, target mode 2";

  script->touches.clear();
  // The skill touch carries two arguments: 4 for the kind of button, then the index given to the
  // click, here 1.
  screen->OnClick_ActiveSkill(1);
  ASSERT_EQ(script->touches.size(), 1u) << "the skill touch is reported to the tutorial";
  ASSERT_EQ(script->touches[0].second.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(script->touches[0].second[0]), 4);
  EXPECT_EQ(std::any_cast<int>(script->touches[0].second[1]), 1);

  // The tutorial over, every button works again (once the target mode's notice is closed: while
  // the tutorial plays it locks the notice's button too).
  MsgBoxBase* box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(WaitOpened(box));
  tuto->SetEnd();
  box->OnYES();
  // The box being gone is not enough: the next tap also needs the interface to accept input again.
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr && game.ui->IsInteractable(); }, 60));
  ASSERT_TRUE(Tap(root + "BtnPause"));
  EXPECT_EQ(battle->pauses, 1);
}

class TutorialLevelUp : public TutorialScreens {
protected:
  // Opens the pick with the time scale at 0, so the popup has to open and close while game time
  // stands still. The callback stores the close result, and a non-empty `results` therefore means
  // the pick has closed.
  Battle_LevelUp* Open(int grade, std::vector<const TCardInfoData*> cards) {
    game.engine.GetTime().SetTimeScale(0.0f);
    PopupBase* p = game.Ui().Set_Popup(PopupName::Battle_LevelUp, [this](int r, PopupBase*) { results.push_back(r); },
                                       {Host(), grade, static_cast<StatMng_Player*>(&battle->stat), std::move(cards)});
    return dynamic_cast<Battle_LevelUp*>(p);
  }
  std::vector<int> results;
};

// The script records the step at the moment Next is called. Opening at 7 gives {7}; the test then
// sets 9 before tapping a card, so closing gives {7, 9}.
TEST_F(TutorialLevelUp, ThePickMovesTheTutorialOnWhenItOpensAndWhenItCloses) {
  Play(7);
  Battle_LevelUp* screen = Open(0, {Card(10), Card(11), Card(1011)});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(script->nexts, (std::vector<int>{7})) << "opening at step 7 moves the tutorial on";
  ASSERT_TRUE(WaitOpened(screen));
  game.StepFrames(30);
  script->state = 9;
  ASSERT_TRUE(Tap("Popup/Battle_LevelUp/Normal/Row/Card0/Item_LevelUpCard_Big01"));
  ASSERT_TRUE(game.StepUntil([&] { return !results.empty(); }, 300));
  EXPECT_EQ(script->nexts, (std::vector<int>{7, 9})) << "closing at step 9 moves it on";
}

// Step 5 is neither the opening step 7 nor the closing step 9, so a full open, pick and close must
// leave the record empty.
TEST_F(TutorialLevelUp, OtherStepsAreLeftAlone) {
  Play(5);
  Battle_LevelUp* screen = Open(0, {Card(10)});
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(WaitOpened(screen));
  game.StepFrames(30);
  ASSERT_TRUE(Tap("Popup/Battle_LevelUp/Normal/Row/Card0/Item_LevelUpCard_Big01"));
  ASSERT_TRUE(game.StepUntil([&] { return !results.empty(); }, 300));
  EXPECT_TRUE(script->nexts.empty());
}

TEST_F(TutorialScreens, TheTutorialBattlesResultOffersNoGoldPackage) {
  // Without this precondition the second pass would fail for an unrelated reason, as the package
  // would be missing from an ordinary battle's result too.
  ASSERT_FALSE(game.Main().Notices().IsLockContent(EContentType::Premium, false)) << "the offer needs the premium content";
  const std::string gold = "Popup/Battle_Result/GoldPackage";
  // The two results differ only in the last argument, so a difference in the package after the
  // reveal comes from the tutorial flag alone.
  for (const bool tutorial : {true, false}) {
    Battle_Result* result = Battle_Result::Open(battle, true, {}, {}, 3, 2, tutorial);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(Shown(gold)) << "hidden during the reveal";
    ASSERT_TRUE(game.StepUntil([&] { return result->IsRevealDone(); }, 600));
    EXPECT_EQ(Shown(gold), !tutorial) << (tutorial ? "tutorial battle" : "other battle");
    result->Close(0);
    // Waits until the popup is gone, so the next pass does not look up objects of the previous
    // result.
    ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetLastPopup(PopupName::Battle_Result) == nullptr; }, 120));
  }
}

}  // namespace
}  // namespace bunker_test
